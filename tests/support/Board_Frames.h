// Picture sizes for headless board runs. The generated atlases win: every "IMG_*.plist" found in
// the build's art folder is loaded first; any frame the board uses that is still missing is
// then registered with its size from a small table (pieces 52 x 52, the panel 234 x 234).
#pragma once

#include <string>
#include <vector>

namespace test {

// The frames the board asks for, with their stand-in sizes.
struct Board_Frame_Size {
    std::string name;
    float w, h;
};
const std::vector<Board_Frame_Size>& Board_Frame_Table();

// Loads the generated atlases (if any), then fills in the missing frames. Returns how many
// frames came from the table (0 when the frame store already has them).
int Board_Register_Frames();

}  // namespace test
