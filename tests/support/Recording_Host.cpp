/*
 * Logs host calls in arrival order and answers them from a script of missing methods and fixed
 * values. Log and script share one mutex, so calls may come from a thread other than the one that
 * reads them.
 */
#include "support/Recording_Host.h"

namespace test {

Host_Return Recording_Host::Call(Call_Kind kind, const char* method, const char* signature, const std::vector<Host_Arg>& args) {
    std::lock_guard<std::mutex> lock(m_);
    Host_Return r;
    // Missing wins over a scripted answer, and the attempt isn't logged, so Count stays at 0 for
    // such a method.
    if (missing_.count(method)) return r;
    calls_.push_back({kind, method, signature, args});
    r.found = true;
    auto it = answers_.find(method);
    if (it != answers_.end()) r.value = it->second;
    return r;
}

bool Recording_Host::Has_Method(Call_Kind, const char* method, const char*) {
    std::lock_guard<std::mutex> lock(m_);
    return missing_.count(method) == 0;
}

void Recording_Host::Remove_Method(const std::string& method) {
    std::lock_guard<std::mutex> lock(m_);
    missing_.insert(method);
}

void Recording_Host::Answer(const std::string& method, int32_t value) {
    std::lock_guard<std::mutex> lock(m_);
    answers_[method] = value;
}

std::vector<Recording_Host::Call_Record> Recording_Host::Calls() const {
    std::lock_guard<std::mutex> lock(m_);
    return calls_;
}

std::vector<Recording_Host::Call_Record> Recording_Host::Calls_To(const std::string& method) const {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<Call_Record> out;
    for (const Call_Record& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

// Takes no lock itself: Calls_To locks m_, and std::mutex can't be locked twice by one thread.
int Recording_Host::Count(const std::string& method) const { return static_cast<int>(Calls_To(method).size()); }

// Empties the log only; missing methods and answers stay in force.
void Recording_Host::Clear() {
    std::lock_guard<std::mutex> lock(m_);
    calls_.clear();
}

}  // namespace test
