// A terms file as the title's terms panel reads it: the first byte picks the panel's kind (even:
// split over up to three labels, odd: one label), the rest is the file.
//
// Checked after every input: the panel counts the lines before an "[END]" line, every label
// keeps to its buffer, the split labels exist exactly when their lines do, and a drag and a
// fling keep the text inside its scroll range.
#include <cstring>
#include <vector>

#include "Box_Terms.h"
#include "Fuzz_Core.h"
#include "Global_Func.h"
#include "engine/ref.h"

namespace {

int Reference_Lines(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<char> line(Box_Terms::LINE_BUFFER_SIZE);
    size_t pos = 0;
    int lines = 0;
    while (pos < size) {
        g_Get_Line(text, size, &pos, line.data(), line.size());
        if (std::strcmp(line.data(), "[END]") == 0) break;
        ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    if (size == 0) return 0;
    const int kind = data[0] % 2 == 0 ? Box_Terms::KIND_SPLIT : Box_Terms::KIND_SINGLE;
    fuzz::Write("Terms.txt", data + 1, size - 1);
    const int lines = Reference_Lines(data + 1, size - 1);
    {
        eng::Node* host = eng::create<eng::Node>();
        Box_Terms box;
        box.Init_SS_Box_Shop(host, kind, "Terms", "Terms.txt", 240, 400, 10);
        FUZZ_CHECK(box.Get_Line_Count() == lines);
        for (int i = 0; i < 3; ++i) {
            const eng::Label* label = box.Get_Text_Label(i);
            const bool wanted = i == 0 || (kind == Box_Terms::KIND_SPLIT && lines >= i * Box_Terms::LINES_PER_LABEL);
            FUZZ_CHECK((label != nullptr) == wanted);
            if (label) FUZZ_CHECK(label->text().size() <= static_cast<size_t>(Box_Terms::TEXT_BUFFER_SIZE));
        }
        box.Touch_Down(eng::Vec2(240, 400));
        box.Touch_Move(eng::Vec2(240, 400 + 5000));
        FUZZ_CHECK(box.Get_Content()->positionY() >= 0 && box.Get_Content()->positionY() <= box.Get_Height());
        box.Touch_Up(eng::Vec2(240, 390));
        for (int frame = 0; frame < 30; ++frame) box.Process(1.0f / 60);
        FUZZ_CHECK(box.Get_Content()->positionY() >= 0 && box.Get_Content()->positionY() <= box.Get_Height());
    }
    eng::autorelease::drain();
    return 0;
}
