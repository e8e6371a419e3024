/*
 * Gives tests a clean engine runtime with a fake clock, a temporary directory and captured log
 * lines, plus small file and drawing helpers. SetUp builds that state before a test, step and
 * stepSeconds move its time on, and TearDown takes it apart again.
 */
#include "support/Test_Env.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/worker.h"

namespace test {

namespace {
void Remove_Tree(const std::string& path) {
    DIR* d = opendir(path.c_str());
    if (d) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string p = path + "/" + name;
            struct stat st {};
            // lstat doesn't follow symbolic links, so a link to a directory is unlinked itself and
            // what it points to stays.
            if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                Remove_Tree(p);
            } else {
                unlink(p.c_str());
            }
        }
        closedir(d);
    }
    rmdir(path.c_str());
}
}  // namespace

Temp_Dir::Temp_Dir(Where where) {
    char memory[] = "/dev/shm/quillon_test_XXXXXX";
    char tmpl[] = "/tmp/quillon_test_XXXXXX";
    // mkdtemp fails where there is no shared memory directory, and the disk one is used then. It
    // fills in the name within the local array, so the path is copied out below.
    char* p = where == Where::Memory ? mkdtemp(memory) : nullptr;
    if (!p) p = mkdtemp(tmpl);
    path_ = p ? std::string(p) + "/" : std::string("/tmp/");
}

Temp_Dir::~Temp_Dir() {
    if (path_.size() > 1) Remove_Tree(path_.substr(0, path_.size() - 1));
}

std::string Fixture_Path(const std::string& relative) { return std::string(QUILLON_TEST_FIXTURES) + "/" + relative; }

bool Write_File(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// A root already in the running scene stays there with its siblings; otherwise it replaces all the
// scene's children. The renderer is the caller's, so it is set for this one frame only.
void Draw_Alone(eng::Node* root, eng::Renderer& r) {
    eng::Scene* scene = eng::rt().runningScene();
    if (!scene) {
        scene = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene);
    }
    if (root->parent() != scene) {
        scene->removeAllChildren();
        scene->addChild(root);
    }
    eng::rt().setRenderer(&r);
    eng::rt().drawFrame();
    eng::rt().setRenderer(nullptr);
}

// A file that can't be opened and an empty one both give an empty string.
std::string Read_File(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Engine_Test::SetUp() {
    eng::rt().reset();
    eng::missing::clear();
    auto c = std::make_unique<eng::FakeClock>();
    clock_ = c.get();
    eng::rt().setClock(std::move(c));
    dir_ = new Temp_Dir();
    eng::rt().files().setWritablePath(dir_->path());
    eng::rt().files().setAssetRoot(QUILLON_TEST_FIXTURES);
    eng::Worker::setMode(eng::Worker::Mode::Inline);
    logs_.clear();
    // The sink captures this fixture, so TearDown has to remove it before the fixture goes.
    eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
}

void Engine_Test::TearDown() {
    // Reset comes first, while the writable directory still exists; it also ends the clock that
    // clock_ points to.
    eng::rt().reset();
    eng::setLogSink(nullptr);
    delete dir_;
    dir_ = nullptr;
    clock_ = nullptr;
}

void Engine_Test::step(int frames, int ms) {
    for (int i = 0; i < frames; ++i) {
        clock_->advanceMillis(ms);
        eng::rt().frame(static_cast<float>(ms) / 1000.0f);
    }
}

void Engine_Test::stepSeconds(double seconds, int ms) {
    // Rounds to the nearest frame: 0.1 s at 16 ms is 6.25, so 6 frames.
    int frames = static_cast<int>(seconds * 1000.0 / ms + 0.5);
    step(frames, ms);
}

bool Engine_Test::logged(const std::string& part) const { return logCount(part) > 0; }

// Counts lines that contain the text, so two matches in one line count once.
int Engine_Test::logCount(const std::string& part) const {
    int n = 0;
    for (const std::string& l : logs_) {
        if (l.find(part) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace test
