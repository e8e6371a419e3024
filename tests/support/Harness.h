// Boots the whole game headless with fake services, steps frames with a fake clock, injects
// touches and the back key between frames, and inspects the running scene.
#pragma once

#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/node.h"
#include "support/Recording_Host.h"
#include "support/Test_Env.h"

namespace eng {
class Audio;
class NullRenderer;
}  // namespace eng

namespace test {

// Tree inspection, usable on any subtree.
// A query is one of: "Name" (node name or type name), "frame:<frame name>", "text:<label text>",
// "tag:<n>"; the first match in draw order, depth first.
eng::Node* Find_Node(eng::Node* root, const std::string& query);
std::vector<eng::Node*> Find_All(eng::Node* root, const std::string& query);
std::string Dump_Tree(const eng::Node* root);

// Loads the atlases the title has loaded by the time the world map shows, from the search
// path "Images"; the name of the first that fails, or "" when all load.
std::string Load_Game_Atlases();

class Game_Harness : public Engine_Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Entry hook and launch, as the engine does on the phone.
    void boot();
    eng::Application& app();

    // The app goes to the background for `seconds` (no frames), then returns.
    void background(double seconds);

    // Input between frames (design coordinates). A tap is down, one frame, up.
    void tap(eng::Vec2 p);
    void drag(eng::Vec2 from, eng::Vec2 to, int frames);
    void back();

    // Steps 10 ms frames until pred holds or maxSeconds pass; returns whether it held.
    template <class Pred>
    bool runUntil(Pred pred, double maxSeconds) {
        int frames = static_cast<int>(maxSeconds * 100);
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            step(1, 10);
        }
        return pred();
    }

    eng::Node* find(const std::string& query) const;
    std::vector<eng::Node*> findAll(const std::string& query) const;
    std::string dumpTree() const;
    // The type name of the running scene's first layer ("Scene_Title", ...); "" when none.
    std::string sceneName() const;

    eng::FakeHttpTransport& http() { return *http_; }
    Recording_Host& host() { return host_; }
    eng::Audio& audio();
    eng::NullRenderer& renderer() { return *renderer_; }

private:
    eng::FakeHttpTransport* http_ = nullptr;
    Recording_Host host_;
    eng::NullRenderer* renderer_ = nullptr;
};

}  // namespace test
