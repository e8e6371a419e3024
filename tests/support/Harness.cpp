/*
 * Sets up a game test around the engine runtime, feeds it input and searches its node tree. SetUp
 * installs the asset roots, a fake HTTP transport, a null renderer and the host before a test
 * calls boot; TearDown undoes this and clears the globals again. The find and dump methods apply
 * the free tree functions to whatever scene is running at the time of the call.
 */
#include "support/Harness.h"

#include <cstdlib>
#include <memory>

#include "AppDelegate.h"
#include "Global_Func.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace test {

namespace {

// rfind with position 0 matches a prefix only at the start, and the numbers 6, 5 and 4 are the
// prefix lengths. A frame or text query fails on a node of another class. "tag:7" compares with 7;
// a tag that isn't a number reads as 0.
bool Matches(eng::Node* n, const std::string& q) {
    if (q.rfind("frame:", 0) == 0) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frameName() == q.substr(6);
    }
    if (q.rfind("text:", 0) == 0) {
        auto* l = dynamic_cast<eng::Label*>(n);
        return l && l->text() == q.substr(5);
    }
    if (q.rfind("tag:", 0) == 0) return n->tag() == std::atoi(q.c_str() + 4);
    return n->name() == q || q == n->typeName();
}

// Tests a node before its children, so a parent comes ahead of its descendants. With firstOnly,
// out must start empty, since a non-empty out is the sign to stop.
void Collect(eng::Node* n, const std::string& q, std::vector<eng::Node*>& out, bool firstOnly) {
    if (!n) return;
    if (Matches(n, q)) {
        out.push_back(n);
        if (firstOnly) return;
    }
    for (eng::Node* c : n->sortedChildren()) {
        Collect(c, q, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

void Dump(const eng::Node* n, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n->describe();
    out += '\n';
    for (const eng::Node* c : n->sortedChildren()) Dump(c, depth + 1, out);
}

}  // namespace

std::string Load_Game_Atlases() {
    eng::rt().files().setSearchPaths({"Images"});
    for (const char* atlas : {"IMG_Init", "IMG_Gage_0", "IMG_Lighting", "IMG_Title", "IMG_Popup", "IMG_Main", "IMG_Main_UI",
                              "IMG_Main_BG", "IMG_Game", "IMG_Game_UI", "IMG_Game_BG", "IMG_Quorvan"}) {
        const std::string name(atlas);
        // Stops at the first failure, so the atlases after it are not loaded.
        if (!eng::rt().frames().addAtlas(name + ".plist", name + ".png")) return name;
    }
    return "";
}

eng::Node* Find_Node(eng::Node* root, const std::string& query) {
    std::vector<eng::Node*> v;
    Collect(root, query, v, true);
    return v.empty() ? nullptr : v.front();
}

std::vector<eng::Node*> Find_All(eng::Node* root, const std::string& query) {
    std::vector<eng::Node*> v;
    Collect(root, query, v, false);
    return v;
}

std::string Dump_Tree(const eng::Node* root) {
    std::string out;
    if (root) Dump(root, 0, out);
    return out;
}

void Game_Harness::SetUp() {
    Engine_Test::SetUp();
    Reset_Globals();  // every test starts as a first run
    // The package: test fixtures first, then the committed game texts and the generated art.
    eng::rt().files().setAssetRoot(Fixture_Path("game"));
    eng::rt().files().addAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
    eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    auto http = std::make_unique<eng::FakeHttpTransport>();
    // The raw pointer is taken before the move, as the runtime's HTTP service then holds the
    // transport; TearDown clears it without deleting.
    http_ = http.get();
    eng::rt().http().setTransport(std::move(http));
    renderer_ = new eng::NullRenderer();
    eng::rt().setRenderer(renderer_);
    Set_Host_Activity(&host_);
}

void Game_Harness::TearDown() {
    Set_Host_Activity(nullptr);
    Engine_Test::TearDown();
    // The runtime was given this pointer, so it is deleted here, after the base teardown.
    delete renderer_;
    renderer_ = nullptr;
    http_ = nullptr;
    Reset_Globals();  // nothing of this test reaches the next, harness or not
}

void Game_Harness::boot() {
    Game_Entry_Hook();
    app().onLaunch();
}

eng::Application& Game_Harness::app() { return *eng::rt().application(); }

void Game_Harness::background(double seconds) {
    app().onBackground();
    // The clock moves without a step, so the game sees the whole gap at once on return.
    clock().advanceSeconds(seconds);
    app().onForeground();
}

void Game_Harness::tap(eng::Vec2 p) {
    eng::rt().input().touchBegan(p);
    // A frame runs with the finger down; none runs after the release, so a test must step to see
    // later effects.
    step(1, 10);
    eng::rt().input().touchEnded(p);
}

void Game_Harness::drag(eng::Vec2 from, eng::Vec2 to, int frames) {
    eng::rt().input().touchBegan(from);
    for (int i = 1; i <= frames; ++i) {
        step(1, 10);
        // With 4 frames the moves go to 25, 50, 75 and 100% of the way. The last move and the
        // release have no frame between them; with 0 frames the touch just ends at the target.
        float f = static_cast<float>(i) / static_cast<float>(frames);
        eng::rt().input().touchMoved(from + (to - from) * f);
    }
    eng::rt().input().touchEnded(to);
}

void Game_Harness::back() { eng::rt().input().keyReleased(eng::Key::Back); }

eng::Node* Game_Harness::find(const std::string& query) const { return Find_Node(eng::rt().runningScene(), query); }

std::vector<eng::Node*> Game_Harness::findAll(const std::string& query) const {
    return Find_All(eng::rt().runningScene(), query);
}

std::string Game_Harness::dumpTree() const { return Dump_Tree(eng::rt().runningScene()); }

std::string Game_Harness::sceneName() const {
    eng::Scene* s = eng::rt().runningScene();
    if (!s || s->children().empty()) return {};
    return s->children().front()->typeName();
}

eng::Audio& Game_Harness::audio() { return eng::rt().audio(); }

}  // namespace test
