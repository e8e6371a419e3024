// The screen check: is every text on a screen readable? It draws the running scene with the
// desktop's software renderer, text by text, and reports, naming the screen and the nodes:
//   overlap    a visible text whose letters touch those of another visible text
//   covered    a text partly hidden under a picture drawn above it (or wholly hidden by a
//              picture of its own layer: a popup hiding what lies behind it is not a fault)
//   button     a text covered by, or lying on, a button it is not part of
//   into       a text touching or crossing a picture of its own layer that is not behind all
//              of it (an icon, a radio button, a badge)
//   off-screen a text running off the screen
//   panel      a text running out of the picture it is placed on (its nearest drawn ancestor
//              that holds the text's anchor point), or cut by the clip of its list
//   contrast   a text whose letters stand out less than 4.5 : 1 from what is drawn behind them
//              (WCAG relative luminance, measured on the drawn pixels, through anything
//              translucent drawn over them)
// A text is a label, a character-atlas label or a digit number (SPR_Number's digit sprites).
// What a screen means to show that breaks a rule is listed in one table, Screen_Exceptions(),
// each entry with its reason. The check works in any language: nothing in it reads a text.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Node;
namespace sdl {
class TextRaster;
}
}  // namespace eng

struct Screen_Problem {
    std::string rule;    // overlap, covered, button, into, off-screen, panel, contrast
    std::string node;    // the text: its path and, for people, its text
    std::string other;   // the node it meets (empty for off-screen and contrast)
    std::string detail;  // figures: pixels, the contrast ratio
    std::string Line() const;
};

// An allowed break of a rule: screens and node paths are shell patterns (fnmatch); "other" may
// be empty for rules without a second node.
struct Screen_Exception {
    const char* screens;
    const char* rule;
    const char* node;
    const char* other;
    const char* reason;
};
const std::vector<Screen_Exception>& Screen_Exceptions();

class Screen_Check {
public:
    // Draws with these fonts (the ones the screenshots use, so the layout matches them).
    explicit Screen_Check(std::shared_ptr<eng::sdl::TextRaster> text);
    ~Screen_Check();
    Screen_Check(const Screen_Check&) = delete;
    Screen_Check& operator=(const Screen_Check&) = delete;

    // Every problem of the tree under root (the running scene), but those the exceptions allow
    // on `screen`.
    std::vector<Screen_Problem> Check(const std::string& screen, const eng::Node* root,
                                      const std::vector<Screen_Exception>& allowed = Screen_Exceptions());

    // A node's path from the root: "Type[frame]#name > ..."; the patterns of the exceptions match it.
    static std::string Path(const eng::Node* node);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
