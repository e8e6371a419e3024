/*
 * Walks the visible nodes of a tree and reports characters in its labels that the label's language
 * font cannot draw. Each label's text is split into lines and then into the raster's runs, and a
 * run is judged as a whole: first whether the font writes any of its letters, then which
 * characters it lacks. The font coverage comes from the same TextRaster that cuts the runs.
 */
#include "Text_Check.h"

#include <hb.h>

#include <algorithm>
#include <cstdio>

#include "Screen_Check.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sdl/text_raster.h"

namespace {

// Digits, punctuation and combining marks are not letters, so a font that has just those in a run
// does not count as writing it.
bool Is_Letter(uint32_t cp) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER: return true;
        default: return false;
    }
}

std::string Name_Of(const eng::Label* label) {
    std::string shown;
    for (char c : label->text()) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return Screen_Check::Path(label) + " \"" + shown + "\"";
}

// Runs of one face, line by line, as the raster cuts them: a character the language's font
// lacks is a fault where that font has a letter of its run, or where no font has it.
void Check_Label(const eng::Label* label, eng::sdl::TextRaster& text, std::vector<Text_Problem>& out) {
    const std::string& language = label->language();
    const std::string& s = label->text();
    // Characters already reported for this label, so that each is named once however often it
    // occurs.
    std::vector<uint32_t> told;
    size_t start = 0;
    // For "ab" and "cd" split by a newline, the lines start at 0 and 3; start then becomes 6, past
    // the size of 5, and the loop ends.
    while (start <= s.size()) {
        const size_t nl = std::min(s.find('\n', start), s.size());
        for (const eng::sdl::TextRaster::Run& run : text.shapedRuns(s.substr(start, nl - start), language)) {
            std::vector<uint32_t> cps;
            bool written = false;
            for (size_t i = 0; i < run.text.size();) {
                const uint32_t cp = eng::sdl::nextCodePoint(run.text, i);
                cps.push_back(cp);
                if (Is_Letter(cp) && text.covers(language, cp)) written = true;
            }
            for (uint32_t cp : cps) {
                if (text.covers(language, cp) || std::find(told.begin(), told.end(), cp) != told.end()) continue;
                const bool none = !text.covers(cp);
                // If the font has three of a run's four letters, the fourth is reported; if it has
                // none and another font has them all, the run is a foreign word and passes.
                if (!none && !written) continue;
                told.push_back(cp);
                const std::string font = language.empty() ? std::string("default") : language;
                char detail[96];
                std::snprintf(detail, sizeof detail, "U+%04X is in %s", cp,
                              none ? "no font" : ("no " + font + " font: the word mixes fonts").c_str());
                out.push_back({Name_Of(label), detail});
            }
        }
        start = nl + 1;
    }
}

void Walk(const eng::Node* n, eng::sdl::TextRaster& text, std::vector<Text_Problem>& out) {
    // A hidden node hides its whole subtree, whereas a label with zero opacity or no text is
    // skipped alone and its children are still visited.
    if (!n->visible()) return;
    if (const auto* label = dynamic_cast<const eng::Label*>(n)) {
        if (label->opacity() > 0 && !label->text().empty()) Check_Label(label, text, out);
    }
    for (const eng::Node* c : n->sortedChildren()) Walk(c, text, out);
}

}  // namespace

std::string Text_Problem::Line() const { return node + ": " + detail; }

std::vector<Text_Problem> Check_Texts(const eng::Node* root, eng::sdl::TextRaster& text) {
    std::vector<Text_Problem> out;
    if (root) Walk(root, text, out);
    return out;
}
