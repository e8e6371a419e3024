/*
 * Lets native code call the Java host activity by method name and signature. JNI_OnLoad has to run
 * first: it stores the VM, the app's class loader and the activity class, then registers g_host. A
 * call checks its arguments against the signature, gets the thread's JNIEnv, finds the class, the
 * activity and the method id, converts the arguments and invokes the method. Java exceptions are
 * cleared on the spot, since few JNI functions may be called while one is pending.
 */
#include "Jni_Host.h"

#include <pthread.h>

#include <map>
#include <mutex>
#include <set>

#include "Game_Settings.h"
#include "Jni_Text.h"
#include "engine/log.h"

namespace {

JavaVM* g_vm = nullptr;
pthread_key_t g_detach_key;
// One key serves every thread we attach. A second pthread_key_create would overwrite g_detach_key,
// so creation goes through pthread_once.
pthread_once_t g_key_once = PTHREAD_ONCE_INIT;

// Guards g_classes and g_logged. It is not recursive, so Log_Once must not be called while it is
// held.
std::mutex g_class_mutex;
jobject g_loader = nullptr;               // global reference
jmethodID g_load_class = nullptr;         // ClassLoader.loadClass
std::map<std::string, jclass> g_classes;  // global references
std::set<std::string> g_logged;           // lookups already reported

Jni_Host_Activity g_host;

// Runs at the end of a thread whose key value is not null, that is, one Jni_Env attached. Threads
// the VM already knew get no value there and are left attached.
void Detach_At_Exit(void*) {
    if (g_vm) g_vm->DetachCurrentThread();
}

void Make_Key() { pthread_key_create(&g_detach_key, Detach_At_Exit); }

void Log_Once(const std::string& what) {
    std::lock_guard<std::mutex> lock(g_class_mutex);
    if (g_logged.insert(what).second) eng::log("===>> JNI : %s", what.c_str());
}

// Local references made for one call, released on every way out.
class Locals {
public:
    // A thread attached from native code has no Java frame to return to, so its local references
    // would pile up until it detaches. env must belong to the thread that destroys this object.
    explicit Locals(JNIEnv* env) : env_(env) {}
    ~Locals() {
        for (jobject o : refs_) env_->DeleteLocalRef(o);
    }
    // Hands the reference back, so it can wrap the call that makes it; null is not recorded.
    template <class T>
    T Keep(T ref) {
        if (ref) refs_.push_back(ref);
        return ref;
    }

private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

// The parameter kinds and the return kind of a JNI signature we know how to pass.
bool Parse_Signature(const char* sig, std::vector<Host_Arg::Kind>& params, char& ret) {
    if (!sig || *sig != '(') return false;
    const char* p = sig + 1;
    while (*p && *p != ')') {
        if (*p == 'I') {
            params.push_back(Host_Arg::Kind::Int);
            ++p;
        } else if (std::string(p).rfind("Ljava/lang/String;", 0) == 0) {
            params.push_back(Host_Arg::Kind::Text);
            // The length of "Ljava/lang/String;", semicolon included.
            p += 18;
        } else if (p[0] == '[' && p[1] == 'I') {
            params.push_back(Host_Arg::Kind::Int_Array);
            p += 2;
        } else {
            return false;
        }
    }
    if (*p != ')') return false;
    // If the text ends at ')', ret becomes the terminator, the comparison below fails first and
    // p[2] is not read.
    ret = p[1];
    return (ret == 'V' || ret == 'I' || ret == 'Z') && p[2] == 0;
}

// The host activity class, as a local reference (or null).
jclass Host_Class(JNIEnv* env) { return Jni_Find_Class(env, Get_Game_Settings().Host_Activity_Class); }

// The running activity, through the static "getActivity"; a local reference or null.
jobject Activity(JNIEnv* env, jclass cls) {
    jmethodID get = env->GetStaticMethodID(cls, "getActivity", "()Ljava/lang/Object;");
    // A failed lookup returns null with an exception pending, so the exception is cleared before
    // the id is tested.
    if (Jni_Clear_Exception(env, "getActivity lookup") || !get) {
        Log_Once("no getActivity on the host activity");
        return nullptr;
    }
    jobject activity = env->CallStaticObjectMethod(cls, get);
    if (Jni_Clear_Exception(env, "getActivity")) {
        if (activity) env->DeleteLocalRef(activity);
        return nullptr;
    }
    return activity;
}

// Static and instance methods have separate lookups, so kind must match the Java declaration. A
// failure gives null with no exception pending and is logged once per name and signature.
jmethodID Method(JNIEnv* env, jclass cls, Host_Activity::Call_Kind kind, const char* method, const char* sig) {
    jmethodID id =
        kind == Host_Activity::Call_Kind::Static ? env->GetStaticMethodID(cls, method, sig) : env->GetMethodID(cls, method, sig);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchMethodError: a host without this method
        id = nullptr;
    }
    if (!id) Log_Once(std::string("no method ") + method + " " + sig);
    return id;
}

}  // namespace

JavaVM* Jni_VM() { return g_vm; }

JNIEnv* Jni_Env() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    // Attaching only helps a detached thread; another error, such as an unsupported version, ends
    // here.
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("quillon-native"), nullptr};
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Threads we attach are detached when they end (the title's loading worker).
    pthread_once(&g_key_once, Make_Key);
    // The value only has to be non-null, because pthread skips the destructor for null. From now
    // on GetEnv succeeds on this thread, so it is attached once.
    pthread_setspecific(g_detach_key, env);
    return env;
}

bool Jni_Clear_Exception(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    eng::log("===>> JNI : exception in %s, cleared", what);
    return true;
}

jclass Jni_Find_Class(JNIEnv* env, const std::string& name) {
    {
        // The lock ends with this block, so the class is loaded without it and Log_Once can take
        // it below. A hit gives a new local reference, not the cached global one, so callers
        // delete the result the same way in both cases.
        std::lock_guard<std::mutex> lock(g_class_mutex);
        auto it = g_classes.find(name);
        if (it != g_classes.end()) return static_cast<jclass>(env->NewLocalRef(it->second));
    }
    jclass found = nullptr;
    if (g_loader && g_load_class) {
        std::string dotted = name;
        // loadClass takes dotted names where FindClass takes slashes: "a/b/C" becomes "a.b.C".
        for (char& c : dotted) c = c == '/' ? '.' : c;
        jstring jname = env->NewStringUTF(To_Modified_Utf8(dotted.c_str()).c_str());
        if (!Jni_Clear_Exception(env, "class name") && jname) {
            found = static_cast<jclass>(env->CallObjectMethod(g_loader, g_load_class, jname));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();  // ClassNotFoundException
                if (found) env->DeleteLocalRef(found);
                found = nullptr;
            }
        }
        if (jname) env->DeleteLocalRef(jname);
    } else {
        // Taken while no loader is stored. On a thread attached from native code FindClass uses
        // the system loader, which does not see the app's own classes.
        found = env->FindClass(name.c_str());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // NoClassDefFoundError
            found = nullptr;
        }
    }
    if (!found) {
        // Failures are not cached: a missing class is looked up again on the next request, but
        // reported once.
        Log_Once("no class " + name);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_class_mutex);
    // Another thread may have added the class since the first look; storing a second global
    // reference over it would leak the first.
    if (!g_classes.count(name)) g_classes[name] = static_cast<jclass>(env->NewGlobalRef(found));
    return found;
}

Host_Return Jni_Host_Activity::Call(Call_Kind kind, const char* method, const char* signature,
                                    const std::vector<Host_Arg>& args) {
    Host_Return result;
    std::vector<Host_Arg::Kind> params;
    char ret = 0;
    // Count and kinds are checked before any JNI call, because the Call...MethodA functions read
    // the jvalue array as the Java method declares it and do not check it.
    if (!method || !Parse_Signature(signature, params, ret) || params.size() != args.size()) {
        eng::log("===>> JNI : call to %s does not match its signature", method ? method : "?");
        return result;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind != params[i]) {
            eng::log("===>> JNI : call to %s does not match its signature", method);
            return result;
        }
    }
    JNIEnv* env = Jni_Env();
    if (!env) return result;
    Locals locals(env);
    jclass cls = locals.Keep(Host_Class(env));
    if (!cls) return result;
    jobject activity = nullptr;
    if (kind == Call_Kind::Instance) {
        activity = locals.Keep(Activity(env, cls));
        if (!activity) return result;
    }
    jmethodID id = Method(env, cls, kind, method, signature);
    if (!id) return result;

    std::vector<jvalue> values(args.size());
    // Each value goes into the union member for its kind: i for an int, l for an object reference.
    for (size_t i = 0; i < args.size(); ++i) {
        const Host_Arg& a = args[i];
        if (a.kind == Host_Arg::Kind::Int) {
            values[i].i = a.value;
        } else if (a.kind == Host_Arg::Kind::Text) {
            // NewStringUTF expects modified UTF-8, which differs from the standard form for NUL
            // and for characters above U+FFFF, hence the conversion.
            jstring s = locals.Keep(env->NewStringUTF(To_Modified_Utf8(a.text.c_str(), a.text.size()).c_str()));
            if (Jni_Clear_Exception(env, method) || !s) return result;
            values[i].l = s;
        } else {
            const jsize n = static_cast<jsize>(a.ints.size());
            jintArray arr = locals.Keep(env->NewIntArray(n));
            if (Jni_Clear_Exception(env, method) || !arr) return result;
            // An empty vector still passes a Java array of length 0, not null; only the copy is
            // skipped.
            if (n > 0) env->SetIntArrayRegion(arr, 0, n, reinterpret_cast<const jint*>(a.ints.data()));
            if (Jni_Clear_Exception(env, method)) return result;
            values[i].l = arr;
        }
    }
    const jvalue* v = values.empty() ? nullptr : values.data();
    int32_t value = 0;
    if (kind == Call_Kind::Static) {
        if (ret == 'V') env->CallStaticVoidMethodA(cls, id, v);
        if (ret == 'I') value = env->CallStaticIntMethodA(cls, id, v);
        if (ret == 'Z') value = env->CallStaticBooleanMethodA(cls, id, v) ? 1 : 0;
    } else {
        if (ret == 'V') env->CallVoidMethodA(activity, id, v);
        if (ret == 'I') value = env->CallIntMethodA(activity, id, v);
        if (ret == 'Z') value = env->CallBooleanMethodA(activity, id, v) ? 1 : 0;
    }
    // A host method that threw counts as one that is not there.
    if (Jni_Clear_Exception(env, method)) return result;
    // Set only after the Java method returned normally, so the caller can tell a returned 0 from a
    // call that did not happen.
    result.found = true;
    result.value = value;
    return result;
}

bool Jni_Host_Activity::Has_Method(Call_Kind kind, const char* method, const char* signature) {
    // Only the class and the method id are looked up: no activity is fetched and nothing is
    // invoked. The signature is not parsed here, so true does not mean that Call can pass its
    // parameters.
    JNIEnv* env = Jni_Env();
    if (!env || !method || !signature) return false;
    Locals locals(env);
    jclass cls = locals.Keep(Host_Class(env));
    return cls && Method(env, cls, kind, method, signature) != nullptr;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    JNIEnv* env = nullptr;
    // JNI_ERR makes the VM refuse to load the library.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Here, and only here on a thread of the app, FindClass sees the app's classes: keep the
    // app's class loader for the lookups made later from any thread.
    jclass cls = env->FindClass(Get_Game_Settings().Host_Activity_Class.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        cls = nullptr;
    }
    if (cls) {
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getLoader = nullptr;
        // Each lookup clears its own exception before the next JNI call, and a failed one leaves a
        // null that skips the getClassLoader call below.
        if (!Jni_Clear_Exception(env, "JNI_OnLoad") && classClass) {
            getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
            if (Jni_Clear_Exception(env, "JNI_OnLoad")) getLoader = nullptr;
        }
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jmethodID loadClass = nullptr;
        if (!Jni_Clear_Exception(env, "JNI_OnLoad") && loaderClass) {
            loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
            if (Jni_Clear_Exception(env, "JNI_OnLoad")) loadClass = nullptr;
        }
        jobject loader = getLoader && loadClass ? env->CallObjectMethod(cls, getLoader) : nullptr;
        if (!Jni_Clear_Exception(env, "JNI_OnLoad") && loader) {
            // Local references end when JNI_OnLoad returns and are bound to this thread, so the
            // loader and the class are kept as global ones. A method id is not a reference and
            // stays valid while its class is loaded.
            g_loader = env->NewGlobalRef(loader);
            g_load_class = loadClass;
            std::lock_guard<std::mutex> lock(g_class_mutex);
            g_classes[Get_Game_Settings().Host_Activity_Class] = static_cast<jclass>(env->NewGlobalRef(cls));
        }
        if (loader) env->DeleteLocalRef(loader);
        if (classClass) env->DeleteLocalRef(classClass);
        if (loaderClass) env->DeleteLocalRef(loaderClass);
    }
    if (cls) env->DeleteLocalRef(cls);
    if (!g_loader) eng::log("===>> JNI : host activity class not found at load");
    // Registered even without a loader; lookups then take the FindClass branch of Jni_Find_Class.
    Set_Host_Activity(&g_host);
    return JNI_VERSION_1_6;
}
