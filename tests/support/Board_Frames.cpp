/*
 * Makes the engine's frame store able to answer for a fixed table of picture names and sizes. The
 * table is built on first use and then shared. Registration checks it against the store, loads the
 * art folder's atlases if a name is absent, and checks again to fill the gaps. Atlases must go in
 * before the gaps are filled, because a name already in the store is skipped and so keeps its
 * atlas frame.
 */
#include "support/Board_Frames.h"

#include <dirent.h>

#include <algorithm>

#include "engine/runtime.h"
#include "engine/sprite.h"

namespace test {

namespace {

std::vector<Board_Frame_Size> Make_Table() {
    std::vector<Board_Frame_Size> t;
    // Fixes both sides at 52, so a picture of another size has to be pushed into the table
    // directly.
    auto piece = [&t](const std::string& n) { t.push_back({n, 52, 52}); };
    const char* colours[6] = {"blue", "green", "orange", "pink", "purple", "yellow"};
    for (const char* c : colours) {
        const std::string base = std::string("block_jelly_") + c;
        // The empty look gives the plain piece: blue yields block_jelly_blue.png, then
        // block_jelly_blue_ver.png and so on, 6 colours by 5 looks making 30 names.
        for (const char* look : {"", "_ver", "_hori", "_circle", "_timer"}) piece(base + look + ".png");
    }
    for (const char* n : {"block_jelly_special.png", "block_ginger.png", "block_candy.png", "block_ribbon.png",
                          "block_ginger_dish.png", "block_jam.png", "block_sugar.png", "block_moves_01.png", "block_moves_02.png",
                          "block_waffle_01.png", "block_waffle_02.png"})
        piece(n);
    for (int i = 1; i <= 4; ++i) {
        piece("block_cake_0" + std::to_string(i) + ".png");
        piece("block_box_0" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 3; ++i) {
        piece("block_cookie_0" + std::to_string(i) + ".png");
        piece("block_cracker_0" + std::to_string(i) + ".png");
    }
    // Numbers below ten get a leading zero, since lookup is by the whole name: 3 gives link_03.png
    // and 12 gives link_12.png.
    for (int i = 1; i <= 15; ++i) piece(std::string("link_") + (i < 10 ? "0" : "") + std::to_string(i) + ".png");
    for (const char* n : {"tile_hori_center_t_01.png",
                          "tile_hori_center_t_02.png",
                          "tile_ver_center_t_01.png",
                          "tile_ver_center_t_02.png",
                          "tile_730h.png",
                          "tile_730h_n.png",
                          "tile_1030h.png",
                          "tile_1030h_n.png",
                          "tile_130h.png",
                          "tile_130h_n.png",
                          "tile_430h.png",
                          "tile_430h_n.png",
                          "tile_hori_center.png",
                          "tile_ver_center.png",
                          "tile_ver_top.png",
                          "tile_ver_top_c_1.png",
                          "tile_ver_top_c_2.png",
                          "tile_ver_top_c.png",
                          "tile_hori_right.png",
                          "tile_hori_right_c_1.png",
                          "tile_hori_right_c_2.png",
                          "tile_hori_right_c.png",
                          "tile_ver_bottom.png",
                          "tile_ver_bottom_c_1.png",
                          "tile_ver_bottom_c_2.png",
                          "tile_ver_bottom_c.png",
                          "tile_hori_left.png",
                          "tile_hori_left_c_1.png",
                          "tile_hori_left_c_2.png",
                          "tile_hori_left_c.png",
                          "tile_only.png",
                          "tile_t_00.png",
                          "tile_t_03.png",
                          "tile_t_06.png",
                          "tile_t_09.png",
                          "t_ss_01.png",
                          "t_ss_02.png",
                          "t_ss_03.png",
                          "t_ss_04.png",
                          "t_s_01.png",
                          "t_s_02.png",
                          "t_s_03.png",
                          "t_s_04.png"})
        piece(n);
    t.push_back({"bg_panel.png", 234, 234});
    // The effects whose sizes the rules read (the manifest's sizes).
    t.push_back({"eff_rocket.png", 80, 40});
    // The size is what is passed here; nothing parses the numbers inside the name.
    t.push_back({"eff_circle(90x90).png", 90, 90});
    t.push_back({"eff_twinkle(41x41).png", 41, 41});
    t.push_back({"eff_spark_core(42x42).png", 42, 42});
    t.push_back({"eff_spark(64x64).png", 128, 128});
    t.push_back({"icon_moves5.png", 60, 60});
    return t;
}

}  // namespace

// The static is filled on the first call only, so the reference stays valid for later callers and
// both passes of the registration see the same entries.
const std::vector<Board_Frame_Size>& Board_Frame_Table() {
    static const std::vector<Board_Frame_Size> table = Make_Table();
    return table;
}

// The count covers table frames only, so it is also 0 when the atlases just loaded supply every
// name.
int Board_Register_Frames() {
    eng::FrameStore& frames = eng::rt().frames();
    // Done before on this store: the atlases came first, so every frame of the table is there.
    const std::vector<Board_Frame_Size>& table = Board_Frame_Table();
    // A single absent name is enough to run the whole load; otherwise a repeated call would add
    // the same atlases again.
    if (std::all_of(table.begin(), table.end(), [&](const Board_Frame_Size& f) { return frames.find(f.name); })) { return 0; }
    // The closing slash matters, as file names are appended to this string as they are.
    const std::string dir = std::string(QUILLON_BINARY_DIR) + "/assets/Images/";
    // A folder that can't be opened is no error: the atlas step is skipped and the table fills in
    // everything absent.
    if (DIR* d = opendir(dir.c_str())) {
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.rfind("IMG_", 0) == 0 && n.size() > 6 && n.compare(n.size() - 6, 6, ".plist") == 0) names.push_back(n);
        }
        closedir(d);
        // readdir promises no order, so sorting makes the atlases load in the same order on every
        // machine.
        std::sort(names.begin(), names.end());
        // Cutting the six characters of ".plist" leaves the stem, so IMG_a.plist is paired with
        // IMG_a.png.
        for (const std::string& n : names) { frames.addAtlas(dir + n, dir + n.substr(0, n.size() - 6) + ".png"); }
    }
    int added = 0;
    for (const Board_Frame_Size& f : Board_Frame_Table()) {
        if (frames.find(f.name)) continue;
        eng::SpriteFrame sf;
        sf.name = f.name;
        // Only sizes are filled in: the rectangle starts at 0,0 and equals the original size,
        // which describes a picture with no trimmed border.
        sf.rect = eng::Rect(0, 0, f.w, f.h);
        sf.original = eng::Size(f.w, f.h);
        frames.addFrame(f.name, sf);
        ++added;
    }
    return added;
}

}  // namespace test
