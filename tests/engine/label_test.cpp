// System-font labels (sizes from the text metrics, boxes) and character-atlas labels.
#include <gtest/gtest.h>

#include "Draw_Record.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::HAlign;
using eng::Label;
using eng::Rect;
using eng::Size;
using eng::VAlign;

class Label_Test : public test::Engine_Test {
protected:
    test::Recording_Renderer r_;
};

void Expect_Size(Size got, Size want) {
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

TEST_F(Label_Test, ContentSizeFollowsTheTextAndTheBox) {
    // Headless rule: 0.55 x size per character, 1.25 x size per line.
    struct Case {
        const char* text;
        float size;
        Size box;
        Size want;
    };
    const Case cases[] = {
        {"Hello", 20, {}, {55, 25}},
        {"", 20, {}, {0, 25}},
        {"\xED\x99\x95\xEC\x9D\xB8", 20, {}, {22, 25}},          // two Korean characters
        {"12\nAREA", 16, {}, {4 * 8.8f, 40}},                    // the widest line counts
        {"terms", 24, {380, 4000}, {380, 4000}},                 // a full box is the size
        {"aaa bbb ccc", 20, {100, 0}, {100, 50}},                // 9 characters per line: two lines
        {"aaa bbb ccc", 20, {0, 300}, {121, 25}},                // a height alone is no box
        {"abcdefghijklmnopqrst", 10, {30, 0}, {30, 12.5f * 4}},  // long words are cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::make(c.text, "Arial", c.size, c.box);
        Expect_Size(l->contentSize(), c.want);
    }
}

TEST_F(Label_Test, ChangesRelayoutAndTheAnchorIsTheCentre) {
    Label* l = Label::make("9", "Arial", 20);
    EXPECT_EQ(l->anchor(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->font(), "Arial");
    l->setText("1,234,567");
    Expect_Size(l->contentSize(), {99, 25});
    l->setFontSize(18);
    EXPECT_EQ(l->fontSize(), 18);
    Expect_Size(l->contentSize(), {89.1f, 22.5f});
    l->setBox({50, 0});
    Expect_Size(l->contentSize(), {50, 22.5f * 2});
    l->setBox({});
    l->setFont("Other");
    Expect_Size(l->contentSize(), {89.1f, 22.5f});

    // Real metrics, when a renderer gives them, decide the size.
    struct Fixed : eng::TextMetrics {
        Size measure(const std::string&, const std::string&, float, Size) const override { return {7, 3}; }
    } fixed;
    eng::rt().setTextMetrics(&fixed);
    l->setText("anything");
    Expect_Size(l->contentSize(), {7, 3});
    // Metrics that know languages measure the text in the one it was set in.
    struct By_Language : eng::TextMetrics {
        Size measure(const std::string&, const std::string&, float, Size) const override { return {1, 1}; }
        Size measureIn(const std::string& language, const std::string&, const std::string&, float, Size) const override {
            return {language == "th" ? 30.0f : 10.0f, 5};
        }
    } byLanguage;
    eng::rt().setTextMetrics(&byLanguage);
    eng::rt().setTextLanguage("th");
    l->setText("other");
    Expect_Size(l->contentSize(), {30, 5});
    l->setLanguage("ja");
    Expect_Size(l->contentSize(), {10, 5});
    eng::rt().setTextMetrics(nullptr);
}

TEST_F(Label_Test, DrawEmitsOneTextWithEverythingTheRendererNeeds) {
    Label* l = Label::make("Line one\nline two", "Arial", 16, {380, 4000}, HAlign::Left, VAlign::Top);
    l->setAnchor(0, 1);
    l->setPosition(10, 700);
    l->setColor(eng::Color3(68, 24, 0));
    l->setOpacity(200);
    l->setOutline(eng::Color4(68, 24, 0, 0), 2);
    EXPECT_TRUE(l->hasOutline());
    r_.draw(*l);
    ASSERT_EQ(r_.texts.size(), 1u);
    const eng::DrawText& t = r_.texts[0];
    EXPECT_EQ(t.text, "Line one\nline two");
    EXPECT_EQ(t.font, "Arial");
    EXPECT_EQ(t.size, 16);
    EXPECT_EQ(t.color, eng::Color4(68, 24, 0, 200));
    EXPECT_EQ(t.contentSize, Size(380, 4000));
    EXPECT_EQ(t.box, Size(380, 4000));
    EXPECT_EQ(t.halign, HAlign::Left);
    EXPECT_EQ(t.valign, VAlign::Top);
    EXPECT_TRUE(t.outline);
    EXPECT_EQ(t.outlineColor, eng::Color4(68, 24, 0, 0));
    EXPECT_EQ(t.outlineWidth, 2);
    EXPECT_EQ(t.language, "");  // none given yet
    eng::rt().setTextLanguage("hi");
    l->setText("Line one");
    r_.draw(*l);
    EXPECT_EQ(r_.texts.back().language, "hi");
    // The world transform maps the content box: its top-left lands on the position.
    test::Expect_Point(t.world.apply({0, 4000}), {10, 700});

    l->clearOutline();
    l->setAlignment(HAlign::Right);
    EXPECT_EQ(l->halign(), HAlign::Right);
    r_.draw(*l);
    EXPECT_FALSE(r_.texts[0].outline);
    EXPECT_EQ(r_.texts[0].halign, HAlign::Right);

    l->setOpacity(0);
    r_.draw(*l);
    EXPECT_TRUE(r_.texts.empty());
    l->setOpacity(255);
    l->setText("");
    r_.draw(*l);
    EXPECT_TRUE(r_.texts.empty());
}

// ---------------- character-atlas labels ----------------

class Atlas_Label_Test : public Label_Test {
protected:
    void SetUp() override {
        Label_Test::SetUp();
        eng::rt().files().setSearchPaths({"engine"});
    }
};

TEST_F(Atlas_Label_Test, ATexturePictureGivesOneQuadPerKnownCharacter) {
    // atlas.png is 64 x 32: cells of 18 x 16 give 3 columns and 2 rows from '0'.
    eng::AtlasLabel* l = eng::AtlasLabel::make("0159/", "engine/atlas.png", 18, 16, '0');
    EXPECT_EQ(l->text(), "0159/");
    EXPECT_EQ(l->contentSize(), Size(5 * 18, 16));
    l->setPosition(100, 50);
    r_.draw(*l);
    ASSERT_EQ(r_.quads.size(), 3u);  // '9' has no cell, '/' comes before '0'
    EXPECT_EQ(r_.quads[0].texRect, Rect(0, 0, 18, 16));
    EXPECT_EQ(r_.quads[1].texRect, Rect(18, 0, 18, 16));
    EXPECT_EQ(r_.quads[2].texRect, Rect(36, 16, 18, 16));
    test::Expect_Point(r_.quads[0].corners[0], {100, 50});
    test::Expect_Point(r_.quads[1].corners[0], {118, 50});
    test::Expect_Point(r_.quads[2].corners[2], {154, 66});
    EXPECT_NE(r_.quads[0].texture, nullptr);

    l->setText("55");
    EXPECT_EQ(l->contentSize(), Size(36, 16));
    l->setOpacity(0);
    r_.draw(*l);
    EXPECT_TRUE(r_.quads.empty());
}

TEST_F(Atlas_Label_Test, FramePicturesCutCellsFromTheFrameAlsoWhenTurned) {
    ASSERT_TRUE(eng::rt().frames().addAtlas("atlas_v2.plist", "atlas.png"));
    ASSERT_TRUE(eng::rt().frames().addAtlas("atlas_v3.plist", "atlas.png"));
    // cells.png: 30 x 16 at (0, 16), cells 10 x 8: 3 columns, 2 rows.
    eng::AtlasLabel* flat = eng::AtlasLabel::make("AE", "cells.png", 10, 8, 'A');
    r_.draw(*flat);
    ASSERT_EQ(r_.quads.size(), 2u);
    EXPECT_EQ(r_.quads[0].texRect, Rect(0, 16, 10, 8));
    EXPECT_EQ(r_.quads[1].texRect, Rect(10, 24, 10, 8));
    EXPECT_FALSE(r_.quads[1].texRotated);

    // v3_turned.png: 30 x 16 as drawn, stored 16 wide and 30 tall at (44, 0).
    eng::AtlasLabel* turned = eng::AtlasLabel::make("AE", "v3_turned.png", 10, 8, 'A');
    r_.draw(*turned);
    ASSERT_EQ(r_.quads.size(), 2u);
    EXPECT_TRUE(r_.quads[0].texRotated);
    // Drawn cell (0, 0): the stored top-right corner; drawn cell (10, 8): one row left, one down.
    EXPECT_EQ(r_.quads[0].texRect, Rect(44 + 8, 0, 10, 8));
    EXPECT_EQ(r_.quads[1].texRect, Rect(44, 10, 10, 8));
}

TEST_F(Atlas_Label_Test, AMissingPictureDrawsNothing) {
    eng::AtlasLabel* l = eng::AtlasLabel::make("0", "no_w(18x24).png", 18, 24, 33);
    EXPECT_EQ(l->contentSize(), Size(18, 24));
    r_.draw(*l);
    EXPECT_TRUE(r_.quads.empty());
    EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"frame:no_w(18x24).png"});
    eng::AtlasLabel* zero = eng::AtlasLabel::make("0", "engine/atlas.png", 0, 24, 33);
    EXPECT_EQ(zero->contentSize(), Size(0, 0));
    r_.draw(*zero);
    EXPECT_TRUE(r_.quads.empty());
}

}  // namespace
