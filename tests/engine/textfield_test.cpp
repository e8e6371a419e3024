// The text entry field: placeholder, keyboard ownership, UTF-8 editing and the length limit.
#include <gtest/gtest.h>

#include "Draw_Record.h"
#include "engine/label.h"
#include "engine/platform.h"
#include "engine/textfield.h"
#include "support/Test_Env.h"

namespace {

using eng::Color4;
using eng::TextField;

// Checks a one-line text field through the text it holds, the text it draws and the platform's
// record of which field owns the keyboard. Edits go straight to the field by insertText,
// deleteBackward and setText, while beginInput and endInput move the keyboard. Shown draws the
// field and returns its single recorded text, a reference into the recorder that should be used
// before the next draw.
class Text_Field_Test : public test::Engine_Test {
protected:
    eng::Platform& platform() { return eng::rt().platform(); }
    const eng::DrawText& Shown(const TextField& f) {
        r_.draw(f);
        EXPECT_EQ(r_.texts.size(), 1u);
        return r_.texts.at(0);
    }
    test::Recording_Renderer r_;
};

TEST_F(Text_Field_Test, ThePlaceholderShowsInItsColourWhileEmpty) {
    TextField* f = TextField::make("Enter your code", "Arial", 20);
    f->setPlaceholderColor(Color4(120, 120, 120, 255));
    f->setTextColor(Color4(68, 24, 0, 255));
    EXPECT_EQ(f->text(), "");
    // The placeholder is drawn in place of the text but is not part of it: text() stays empty.
    EXPECT_EQ(Shown(*f).text, "Enter your code");
    EXPECT_EQ(Shown(*f).color, Color4(120, 120, 120, 255));

    f->setText("ABCD-1234");
    EXPECT_EQ(f->text(), "ABCD-1234");
    EXPECT_EQ(Shown(*f).text, "ABCD-1234");
    EXPECT_EQ(Shown(*f).color, Color4(68, 24, 0, 255));
    // Nine characters at 11 units each make 99; the size follows the text as it is set.
    EXPECT_NEAR(f->contentSize().w, 9 * 11, 1e-3);

    f->setText("");
    EXPECT_EQ(Shown(*f).text, "Enter your code");
}

TEST_F(Text_Field_Test, TheKeyboardTypesIntoOneFieldAtATime) {
    TextField* a = TextField::make("a", "Arial", 20);
    TextField* b = TextField::make("b", "Arial", 20);
    a->beginInput();
    EXPECT_TRUE(a->editing());
    EXPECT_EQ(platform().keyboardTarget(), a);
    // The new field takes the keyboard over, and the former owner must stop editing without an
    // endInput of its own.
    b->beginInput();
    EXPECT_FALSE(a->editing());
    EXPECT_EQ(platform().keyboardTarget(), b);
    a->endInput();  // not the keyboard's field any more: leaves b alone
    EXPECT_EQ(platform().keyboardTarget(), b);
    b->endInput();
    EXPECT_FALSE(b->editing());
    EXPECT_EQ(platform().keyboardTarget(), nullptr);
}

TEST_F(Text_Field_Test, AFieldThatDiesClosesItsKeyboard) {
    TextField* f = TextField::make("code", "Arial", 20);
    f->beginInput();
    ASSERT_EQ(platform().keyboardTarget(), f);
    // make() hands out an autoreleased object, so the drain destroys f. From here on the test asks
    // the platform and does not touch f.
    eng::autorelease::drain();  // nobody adopted it
    EXPECT_EQ(platform().keyboardTarget(), nullptr);

    // A field not holding the keyboard leaves it to its owner.
    TextField* owner = TextField::make("x", "Arial", 20);
    // The extra reference carries owner through the drain below, which destroys just the other
    // field.
    owner->retain();
    owner->beginInput();
    TextField* other = TextField::make("y", "Arial", 20);
    (void)other;
    eng::autorelease::drain();
    EXPECT_EQ(platform().keyboardTarget(), owner);
    // This drops the last reference, so the owner's own end is what closes the keyboard.
    owner->release();
    EXPECT_EQ(platform().keyboardTarget(), nullptr);
}

TEST_F(Text_Field_Test, EditingIsUtf8AwareAndBoundedInBytes) {
    TextField* f = TextField::make("", "Arial", 20);
    f->insertText("ab");
    f->insertText("\xEA\xB0\x80");  // one Korean syllable, three bytes
    EXPECT_EQ(f->text(), "ab\xEA\xB0\x80");
    // One step back removes a whole character: three bytes here, four in the next case.
    f->deleteBackward();
    EXPECT_EQ(f->text(), "ab");
    f->insertText("\xC3\xA9\xF0\x9F\x98\x80");  // two and four bytes
    f->deleteBackward();
    EXPECT_EQ(f->text(), "ab\xC3\xA9");
    f->deleteBackward();
    f->deleteBackward();
    f->deleteBackward();
    f->deleteBackward();  // on an empty field: nothing
    EXPECT_EQ(f->text(), "");

    // Control characters are dropped one by one and the rest of the input is kept, so "xy"
    // remains.
    f->insertText("x\n\ty\x7F");  // one line only
    EXPECT_EQ(f->text(), "xy");

    f->setMaxLength(6);
    f->insertText("cd\xEA\xB0\x80");  // 7 bytes would be too many: the syllable stays out whole
    EXPECT_EQ(f->text(), "xycd");
    // The text holds 4 bytes, so the first two-byte letter fills it to 6 and the second would make
    // 8 and is left out.
    f->insertText("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(f->text(), "xycd\xC3\xA9");
    f->insertText("z");
    EXPECT_EQ(f->text(), "xycd\xC3\xA9");
    // setText obeys the limit too: 9 bytes are cut to 6, at a character boundary.
    f->setText("\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80");
    EXPECT_EQ(f->text(), "\xEA\xB0\x80\xEA\xB0\x80");
}

}  // namespace
