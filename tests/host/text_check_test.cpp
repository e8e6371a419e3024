// The text check the host tours run on every screen in every language: a letter its
// language's font lacks in a word it writes, or that no font has, named by its label; a word of
// another script, drawn whole in a font of its own, and hidden texts are left alone.
#include <gtest/gtest.h>

#include "Text_Check.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/sdl/text_raster.h"
#include "support/Test_Env.h"

namespace {

class Text_Check_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        text = std::make_shared<eng::sdl::TextRaster>();
        if (!text->ready()) GTEST_SKIP() << "no font installed (tools/deps.sh)";
        metrics = std::make_unique<eng::sdl::TtfTextMetrics>(text);
        eng::rt().setTextMetrics(metrics.get());
        scene = eng::create<eng::Scene>();
        scene->retain();
    }
    void TearDown() override {
        if (scene) scene->release();
        eng::rt().setTextMetrics(nullptr);
        test::Engine_Test::TearDown();
    }
    eng::Label* Text(eng::Node* parent, const std::string& s, eng::Vec2 at, const std::string& language = "en") {
        eng::rt().setTextLanguage(language);
        eng::Label* l = eng::Label::make(s, "Arial", 20);
        l->setPosition(at);
        parent->addChild(l);
        return l;
    }
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const Text_Problem& p : Check_Texts(scene, *text)) out.push_back(p.Line());
        return out;
    }

    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::TtfTextMetrics> metrics;
    eng::Scene* scene = nullptr;
};

TEST_F(Text_Check_Test, ALetterItsLanguageFontLacksIsNamedUnlessAWholeRunOfAnotherScript) {
    struct Case {
        const char* language;
        const char* text;
        const char* found;  // empty: no problem
    } cases[] = {
        {"vi", "Bạn có muốn thử lại không?", ""},
        {"hi", "लक्ष्य", ""},
        {"th", "เติมหัวใจ", ""},
        {"ja", "同意する", ""},
        // A word of another script (a player's name) goes whole to a font that writes it.
        {"en", "이름", ""},
        {"ja", "ตัวละคร", ""},
        // Fullwidth Latin is Latin: the word would take one letter from a CJK font.
        {"en",
         "\xEF\xBC\xA1"
         "BC",
         "U+FF21 is in no en font"},
        // Unassigned: no font has it.
        {"fr", "Caf\xCD\xB8", "U+0378 is in no font"},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Text(scene, c.text, eng::Vec2(240, 400), c.language);
        const std::vector<std::string> p = Problems();
        if (!*c.found) {
            EXPECT_TRUE(p.empty()) << c.language << " " << c.text << ": " << ::testing::PrintToString(p);
            continue;
        }
        ASSERT_EQ(p.size(), 1u) << c.language << " " << c.text << ": " << ::testing::PrintToString(p);
        EXPECT_NE(p[0].find(std::string("Label \"") + c.text + "\""), std::string::npos) << p[0];
        EXPECT_NE(p[0].find(c.found), std::string::npos) << p[0];
    }
    // What is not shown is not read.
    scene->removeAllChildren();
    Text(scene,
         "\xEF\xBC\xA1"
         "BC",
         eng::Vec2(240, 400))
        ->setVisible(false);
    Text(scene,
         "\xEF\xBC\xA1"
         "BC",
         eng::Vec2(240, 300))
        ->setOpacity(0);
    eng::Node* hidden = eng::create<eng::Node>();
    hidden->setVisible(false);
    scene->addChild(hidden);
    Text(hidden,
         "\xEF\xBC\xA1"
         "BC",
         eng::Vec2(240, 200));
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

}  // namespace
