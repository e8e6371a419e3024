// Property-list atlases: frames of formats 2 and 3, and every way a broken atlas must fail softly.
#include <gtest/gtest.h>

#include "Draw_Record.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

// Loads property-list atlases into the frame store and checks the frames, the log lines and the
// record of missing files that result. Good atlases come from the engine search path, while broken
// or special ones are written to the temp folder and loaded by full path. Each addAtlas call pairs
// a plist with a texture, and the frame rectangles are checked against that texture's size. The
// last tests follow ownership: what sprites and frames still hold after a store forgets or
// replaces an entry.
class Atlas_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        eng::rt().files().setSearchPaths({"engine"});
    }
    eng::FrameStore& frames() { return eng::rt().frames(); }

    // A plist with the given frames dictionary body, in the temp folder; returns its path.
    std::string Write_Plist(const std::string& name, const std::string& framesBody) {
        const std::string path = writable() + name;
        // The body goes in as it is, without escaping, so callers must pass ready XML: a key
        // element followed by its value for each frame.
        test::Write_File(path,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                         "<key>frames</key><dict>" +
                             framesBody + "</dict></dict></plist>\n");
        return path;
    }
};

// Expected values for one frame. For a turned frame the rect keeps the upright width and height,
// so 20 x 8 takes up 8 x 20 in the texture. The original size is the one before trimming and can
// be larger than the rect.
struct Frame_Case {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

// The ASSERT macros need a function that returns void, and a failed one leaves only this function:
// the calling test goes on, with the remaining cases unchecked.
void Expect_Frames(const eng::FrameStore& store, std::initializer_list<Frame_Case> cases) {
    for (const Frame_Case& c : cases) {
        const eng::SpriteFrame* f = store.find(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->name, c.name);
        EXPECT_EQ(f->rect, c.rect) << c.name;
        EXPECT_EQ(f->rotated, c.rotated) << c.name;
        EXPECT_EQ(f->offset, c.offset) << c.name;
        EXPECT_EQ(f->original, c.original) << c.name;
        ASSERT_NE(f->texture, nullptr) << c.name;
        EXPECT_EQ(f->texture->key(), "atlas.png");
    }
}

TEST_F(Atlas_Test, Format2FramesKeepRectOffsetTurnAndSize) {
    ASSERT_TRUE(frames().addAtlas("atlas_v2.plist", "atlas.png"));
    EXPECT_TRUE(frames().hasAtlas("atlas_v2.plist"));
    EXPECT_EQ(frames().count(), 4u);
    Expect_Frames(frames(), {
                                {"plain.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16)},
                                {"trimmed.png", Rect(16, 0, 10, 12), false, Vec2(1, -2), Size(20, 20)},
                                {"turned.png", Rect(32, 0, 20, 8), true, Vec2(0, 0), Size(20, 8)},
                                {"cells.png", Rect(0, 16, 30, 16), false, Vec2(0, 0), Size(30, 16)},
                            });
    EXPECT_EQ(frames().find("digits.png"), nullptr);  // aliases are not frames of their own
    EXPECT_TRUE(logs().empty());
}

TEST_F(Atlas_Test, Format3FramesAndASharedTexture) {
    ASSERT_TRUE(frames().addAtlas("atlas_v3.plist", "atlas.png"));
    ASSERT_TRUE(frames().addAtlas("atlas_v2.plist", "atlas.png"));
    Expect_Frames(frames(), {
                                {"v3_trim.png", Rect(0, 0, 12, 10), false, Vec2(-1, 2), Size(16, 14)},
                                {"v3_turned.png", Rect(44, 0, 30, 16), true, Vec2(0, 0), Size(30, 16)},
                            });
    // Four frames from the format 2 atlas plus two from format 3; loading the second atlas keeps
    // the frames of the first.
    EXPECT_EQ(frames().count(), 6u);
    EXPECT_EQ(frames().find("v3_trim.png")->texture, frames().find("plain.png")->texture);
    // Both atlases name the same picture, so it is loaded once and their frames point to one
    // texture object.
    EXPECT_EQ(eng::rt().textures().count(), 1u);

    // Adding an atlas again changes nothing.
    ASSERT_TRUE(frames().addAtlas("atlas_v3.plist", "atlas.png"));
    EXPECT_EQ(frames().count(), 6u);
    frames().clear();
    EXPECT_EQ(frames().count(), 0u);
    // Clearing drops the atlas names along with the frames.
    EXPECT_FALSE(frames().hasAtlas("atlas_v3.plist"));
}

TEST_F(Atlas_Test, BrokenAtlasesFailWithOneLineAndAddNothing) {
    // A valid 4 x 4 frame, so the case that uses it can fail only because its elements are left
    // open.
    const std::string good = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    const std::pair<const char*, std::string> cases[] = {
        {"not xml", "<<< definitely not a property list"},
        {"empty file", ""},
        {"root is an array", "<?xml version=\"1.0\"?><plist><array/></plist>"},
        {"no frames key", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames is an array", "<plist><dict><key>frames</key><array/></dict></plist>"},
        {"unclosed element", "<plist><dict><key>frames</key><dict>" + good},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives every case its own path, so the hasAtlas check cannot be answered by
        // an earlier case.
        const std::string path = writable() + "broken" + std::to_string(n++) + ".plist";
        ASSERT_TRUE(test::Write_File(path, c.second));
        const size_t before = logs().size();
        EXPECT_FALSE(frames().addAtlas(path, "atlas.png")) << c.first;
        // Counted against the size before the call, which ties exactly one log line to each
        // failure.
        EXPECT_EQ(logs().size(), before + 1) << c.first;
        EXPECT_FALSE(frames().hasAtlas(path)) << c.first;
    }
    // Every frame unreadable: malformed as a whole.
    const std::string allBad = Write_Plist("allbad.plist",
                                           "<key>x.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>"
                                           "<key>y.png</key><string>{{0,0},{1,1}}</string>");
    // The first entry has letters for numbers and the second is a string where a dictionary
    // belongs. With no usable frame left, the whole atlas is refused instead of being added empty.
    EXPECT_FALSE(frames().addAtlas(allBad, "atlas.png"));
    const std::string allOutside =
        Write_Plist("outside.plist", "<key>x.png</key><dict><key>frame</key><string>{{0,0},{65,1}}</string></dict>");
    // The texture is 64 wide and the frame needs 0 + 65, so its only entry falls outside.
    EXPECT_FALSE(frames().addAtlas(allOutside, "atlas.png"));
    EXPECT_EQ(frames().count(), 0u);
    // Six broken files plus the two atlases without a usable frame make eight.
    EXPECT_EQ(logCount("malformed"), 8);
    EXPECT_EQ(logs().size(), 8u);
    // A file that exists but cannot be read as an atlas is not recorded as missing.
    EXPECT_TRUE(eng::missing::names().empty());
}

TEST_F(Atlas_Test, MissingPlistOrTextureFailsWithOneLine) {
    EXPECT_FALSE(frames().addAtlas("IMG_Nothing.plist", "atlas.png"));
    EXPECT_EQ(logs().size(), 1u);
    const std::string good =
        Write_Plist("good.plist", "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>");
    // The plist is valid here, so the failure comes from the texture alone, and even then neither
    // the frames nor the atlas name may be kept.
    EXPECT_FALSE(frames().addAtlas(good, "IMG_Nothing.png"));
    EXPECT_EQ(logs().size(), 2u);
    EXPECT_EQ(frames().count(), 0u);
    EXPECT_FALSE(frames().hasAtlas(good));
    // Each entry carries its kind as a prefix, in the order of the failures. The first call adds
    // only the atlas, since its texture exists.
    EXPECT_EQ(eng::missing::names(), (std::vector<std::string>{"atlas:IMG_Nothing.plist", "texture:IMG_Nothing.png"}));
}

TEST_F(Atlas_Test, BadEntriesAreSkippedAndGoodOnesKept) {
    const std::string path = Write_Plist(
        "mixed.plist",
        "<key>ok.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string><key>offset</key><string>{0.5,-1.5}</string>"
        "<key>rotated</key><false/><key>sourceSize</key><string>{5,6}</string><key>unknown</key><date>2024-01-01</date></dict>"
        "<key>short.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>"
        "<key>nan.png</key><dict><key>frame</key><string>{{nan,0},{1,1}}</string></dict>"
        "<key>flag.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</key><string>maybe</string></dict>"
        "<key>negative.png</key><dict><key>frame</key><string>{{0,0},{-1,1}}</string></dict>"
        "<key>outside.png</key><dict><key>frame</key><string>{{60,0},{10,10}}</string></dict>"
        "<key>turned_out.png</key><dict><key>frame</key><string>{{0,0},{40,10}}</string><key>rotated</key><true/></dict>"
        "<key>turned_in.png</key><dict><key>frame</key><string>{{0,0},{10,40}}</string><key>rotated</key><true/></dict>"
        "<dict/>");
    // One usable frame is enough for success. The unknown key with a date inside ok.png is passed
    // over without spoiling that entry.
    ASSERT_TRUE(frames().addAtlas(path, "atlas.png"));
    EXPECT_EQ(frames().count(), 2u);
    const eng::SpriteFrame* ok = frames().find("ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(ok->offset, Vec2(0.5f, -1.5f));
    EXPECT_EQ(ok->original, Size(5, 6));
    EXPECT_NE(frames().find("turned_in.png"), nullptr);  // stored 40 wide, 10 tall: fits 64 x 32
    // Turned, 40 x 10 takes up 10 x 40 in the texture, which is taller than its 32 rows.
    EXPECT_EQ(frames().find("turned_out.png"), nullptr);
    EXPECT_EQ(logs().size(), 1u);
    // The seven are short, nan, flag, negative, outside (60 + 10 = 70, past 64), turned_out and
    // the last dictionary, which has no key. They share one summary line instead of logging one
    // each.
    EXPECT_EQ(logCount("7 bad frame entries"), 1);
}

TEST_F(Atlas_Test, FramesKeepTheirTextureAndSpritesKeepTheirFrame) {
    ASSERT_TRUE(frames().addAtlas("atlas_v2.plist", "atlas.png"));
    eng::Sprite* s = eng::Sprite::withFrame("trimmed.png");
    // Compares pointers: the sprite shares the store's frame object and does not hold a copy.
    ASSERT_EQ(s->frame(), frames().find("trimmed.png"));

    // The texture store forgets the picture; the frames still hold it.
    eng::rt().textures().remove("atlas.png");
    ASSERT_NE(s->texture(), nullptr);
    EXPECT_EQ(frames().find("plain.png")->texture->pixels(), Size(64, 64 / 2));
    test::Recording_Renderer r;
    r.draw(*s);
    EXPECT_EQ(r.quads.size(), 1u);

    // The frame store forgets everything; the sprite keeps its own share of the frame data.
    frames().clear();
    ASSERT_NE(s->frame(), nullptr);
    EXPECT_EQ(s->frameName(), "trimmed.png");
    EXPECT_EQ(s->contentSize(), Size(20, 20));
    // With the store's entry already removed, the frames were what kept the texture alive. The
    // sprite's share of the frame data does not extend to the texture, so it now reports null.
    EXPECT_EQ(s->texture(), nullptr);
    r.draw(*s);
    // A sprite whose texture is gone draws nothing, though it still has its frame and size.
    EXPECT_TRUE(r.quads.empty());
}

TEST_F(Atlas_Test, AddedFramesReplaceByName) {
    eng::SpriteFrame f;
    f.rect = Rect(0, 0, 52, 52);
    f.original = Size(52, 52);
    frames().addFrame("piece.png", f);
    const eng::SpriteFrame* first = frames().find("piece.png");
    ASSERT_NE(first, nullptr);
    // The name was never set on f; addFrame fills it in from its first argument.
    EXPECT_EQ(first->name, "piece.png");
    eng::Sprite* s = eng::Sprite::withFrame("piece.png");
    f.original = Size(60, 60);
    // Adding under a used name swaps the store's entry, so the count stays at 1. The sprite made
    // before still holds the old frame data and keeps its 52 x 52 size; only later lookups see 60
    // x 60.
    frames().addFrame("piece.png", f);
    EXPECT_EQ(frames().find("piece.png")->original, Size(60, 60));
    EXPECT_EQ(frames().count(), 1u);
    EXPECT_EQ(s->contentSize(), Size(52, 52));
    EXPECT_EQ(s->frame()->original, Size(52, 52));
}

}  // namespace
