// Common test set-up: a fresh runtime with a fake clock, a temporary writable folder, captured
// log lines and a fixture asset root.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace test {

// A fresh temporary folder, removed with its content when the object goes.
class Temp_Dir {
public:
    // Memory: on tmpfs when there is one (for tests that sync thousands of small files).
    enum class Where { Disk, Memory };
    explicit Temp_Dir(Where where = Where::Disk);
    ~Temp_Dir();
    const std::string& path() const { return path_; }  // ends with '/'
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

std::string Fixture_Path(const std::string& relative);  // tests/fixtures/<relative>

// Shows `root` alone in the running scene (one is made and run first when there is none) and
// draws one frame of it with `r` (black background).
void Draw_Alone(eng::Node* root, eng::Renderer& r);
bool Write_File(const std::string& path, const std::string& bytes);
std::string Read_File(const std::string& path);  // empty when missing

// Base fixture: resets the runtime, fake clock, temp writable folder, log capture.
class Engine_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::FakeClock& clock() { return *clock_; }
    const std::string& writable() const { return dir_->path(); }
    // Advance the fake clock by ms and run one frame of ms / 1000 s.
    void step(int frames = 1, int ms = 16);
    void stepSeconds(double seconds, int ms = 10);
    const std::vector<std::string>& logs() const { return logs_; }
    bool logged(const std::string& part) const;  // some line contains it
    int logCount(const std::string& part) const;

private:
    eng::FakeClock* clock_ = nullptr;
    Temp_Dir* dir_ = nullptr;
    std::vector<std::string> logs_;
};

}  // namespace test
