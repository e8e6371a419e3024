// The host activity over JNI: the phone's side of the Host_Activity seam.
#pragma once

#include <jni.h>

#include <string>

#include "Host_Activity.h"

class Jni_Host_Activity : public Host_Activity {
public:
    Host_Return Call(Call_Kind kind, const char* method, const char* signature, const std::vector<Host_Arg>& args) override;
    bool Has_Method(Call_Kind kind, const char* method, const char* signature) override;
};

// The VM kept by JNI_OnLoad; null before.
JavaVM* Jni_VM();
// The calling thread's environment, attaching the thread when it is not yet attached (it is
// then detached when the thread ends). Null without a VM.
JNIEnv* Jni_Env();
// A local reference to a class by its "package/Class" name, through the class loader of the
// app (the one that loaded this library), so threads of our own find the app's classes too.
// Null, with no exception pending, when there is no such class.
jclass Jni_Find_Class(JNIEnv* env, const std::string& name);
// Clears a pending exception; true when there was one (it is logged with `what`).
bool Jni_Clear_Exception(JNIEnv* env, const char* what);
