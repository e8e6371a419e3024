// The one seam through which the game calls its host activity (the Java side on the phone,
// the stand-in host on the desktop, a recording fake in tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Host_Arg {
    enum class Kind { Int, Text, Int_Array };
    Kind kind = Kind::Int;
    int32_t value = 0;
    std::string text;
    std::vector<int32_t> ints;

    static Host_Arg Int(int32_t v) {
        Host_Arg a;
        a.kind = Kind::Int;
        a.value = v;
        return a;
    }
    static Host_Arg Text(const char* s) {
        Host_Arg a;
        a.kind = Kind::Text;
        a.text = s ? s : "";
        return a;
    }
    static Host_Arg Ints(const int32_t* v, int n) {
        Host_Arg a;
        a.kind = Kind::Int_Array;
        if (v && n > 0) a.ints.assign(v, v + n);
        return a;
    }
};

// What a call returned; `found` is false when the class or method could not be found.
struct Host_Return {
    bool found = false;
    int32_t value = 0;  // "I" results, and "Z" results as 0 or 1
};

class Host_Activity {
public:
    enum class Call_Kind { Static, Instance };
    virtual ~Host_Activity() = default;
    // Looks the method up on the host activity class (instance calls go through the static
    // "getActivity" first) and calls it. Any thread: the JNI layer attaches it when needed.
    virtual Host_Return Call(Call_Kind kind, const char* method, const char* signature, const std::vector<Host_Arg>& args) = 0;
    virtual bool Has_Method(Call_Kind kind, const char* method, const char* signature) = 0;
};

// Not owned. Null means no host: every call does nothing and returns its default.
void Set_Host_Activity(Host_Activity* host);
Host_Activity* Get_Host_Activity();
