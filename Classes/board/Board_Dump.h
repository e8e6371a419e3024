// A text picture of a board, one line per used (or linked) cell, for tests, the harness's
// watchdog and bug reports.
#pragma once

#include <string>

class Stage;
class Slot;

// "a0 c8 r0 use=1 dir=204 gen=1 link=-- kind=3 col=3 sp=0 cov=0 life=1 st=0 under=-"
std::string Board_Dump_Cell(const Slot& cell);
// Every area, top line first; cells that are neither used nor linked are left out.
std::string Board_Dump(const Stage& stage);
// The kinds of one area as a 9 x 9 grid, top line first ("." for an unused cell, "_" empty).
std::string Board_Dump_Kinds(const Stage& stage, int area);
