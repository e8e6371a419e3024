// The letters of a screen's texts as a reader of their language sees them: each visible label
// is reported, named by its node, where its language's font lacks a character of a word it
// writes the rest of (the word would mix two fonts) or no font has the character. A word of a
// script the font does not write at all (a name) is drawn whole in one that does. The screen
// check (Screen_Check.h) finds where texts lie; this one reads them.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Node;
namespace sdl {
class TextRaster;
}
}  // namespace eng

struct Text_Problem {
    std::string node;    // the label: its place in the tree and its text
    std::string detail;  // the character and what lacks it
    std::string Line() const;
};

// Every problem of the visible labels under root (the running scene).
std::vector<Text_Problem> Check_Texts(const eng::Node* root, eng::sdl::TextRaster& text);
