/*
 * Starts the host program through a shell and collects its output and exit code, and decodes the
 * PNG files it writes.
 */
#include "host/Host_Process.h"

#include <sys/wait.h>

#include <cstdio>

#include "support/Test_Env.h"

namespace test {

Run_Result Run_Host(const std::string& args, const std::string& env) {
    Run_Result r;
    const std::string cmd =
        (env.empty() ? "" : "env " + env + " ") + std::string(QUILLON_BINARY_DIR) + "/host/quillon " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = ::pclose(p);
    // An abnormal end gives -1, the value r also keeps when popen fails.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::optional<eng::Image> Load_Png(const std::string& path) {
    const std::string bytes = Read_File(path);
    return eng::Image::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace test
