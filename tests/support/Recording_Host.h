// A host activity that records every call and answers from a script.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Host_Activity.h"

namespace test {

class Recording_Host : public Host_Activity {
public:
    struct Call_Record {
        Call_Kind kind;
        std::string method, signature;
        std::vector<Host_Arg> args;
    };

    Host_Return Call(Call_Kind kind, const char* method, const char* signature, const std::vector<Host_Arg>& args) override;
    bool Has_Method(Call_Kind kind, const char* method, const char* signature) override;

    // Script: a method the host lacks, and what a method returns (default 0).
    void Remove_Method(const std::string& method);
    void Answer(const std::string& method, int32_t value);

    std::vector<Call_Record> Calls() const;
    std::vector<Call_Record> Calls_To(const std::string& method) const;
    int Count(const std::string& method) const;
    void Clear();

private:
    mutable std::mutex m_;
    std::vector<Call_Record> calls_;
    std::set<std::string> missing_;
    std::map<std::string, int32_t> answers_;
};

}  // namespace test
