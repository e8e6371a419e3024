// Small builders for stage map texts in tests: CR LF lines, TAB fields.
#pragma once

#include <initializer_list>
#include <string>

namespace maptext {

inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// Nine grid lines; line k (col 8 - k) holds `top_line` first when given.
inline std::string Grid(int code, const std::string& top_line = "") {
    std::string line;
    for (int r = 0; r < 9; ++r) line += (r ? "\t" : "") + std::to_string(code);
    std::string out;
    for (int k = 0; k < 9; ++k) out += (k == 0 && !top_line.empty() ? top_line : line) + "\r\n";
    return out;
}

inline std::string Header(const std::string& targets = "20\t4\t0\t0\t0\t0",
                          const std::string& numbers = "4\t25\t1000\t2000\t3000") {
    return Lines({"Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2", targets,
                  "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3", numbers});
}

inline std::string Main_Area(int slot, const std::string& base = Grid(0)) {
    return "Area\t" + std::to_string(slot) + "\r\n" + base + "[Bottom]\r\n" + Grid(0) + "[Top]\r\n" + Grid(0);
}

// A main file of `n` plain areas in slots 0, 1, ... with "Area_Total" written as `total`.
inline std::string Main(const std::string& total, int n, const std::string& header = Header()) {
    std::string out = header + "Area_Total\t" + total + "\r\n";
    for (int a = 0; a < n; ++a) out += Main_Area(a);
    return out;
}

inline std::string Direction(int n, int code = 204) {
    std::string out;
    for (int a = 0; a < n; ++a) out += "Area\t" + std::to_string(a) + "\r\n" + Grid(code);
    return out;
}

// One area's lists: a full use rectangle, spawners on col 8, and the given extra blocks.
inline std::string Area_Lists(int slot, const std::string& connect = "Area_Block_Connect_Total\t0\r\n",
                              const std::string& box = "Area_Block_Box_Total\t0\r\n") {
    std::string out = "Area\t" + std::to_string(slot) + "\r\nArea_Mask_Total\t1\r\n0\t0\t0\t8\t8\r\n";
    out += "Area_Block_Create_Total\t9\r\n";
    for (int r = 0; r < 9; ++r) out += std::to_string(r) + "\t8\t" + std::to_string(r) + "\r\n";
    return out + connect + box;
}

inline std::string Area(int n) {
    std::string out;
    for (int a = 0; a < n; ++a) out += Area_Lists(a);
    return out;
}

}  // namespace maptext
