// The marks that let the effect step pass by idle pooled sprites: a scan must still meet, in
// pool order, every entry that could be showing, including one shown during the scan further on.
#include <gtest/gtest.h>

#include <vector>

#include "Stage_Effects.h"

namespace {

// The entries a scan visits, unmarking those `hidden` says are not showing; `during` may mark
// others while entry i is visited.
template <int N, class Hidden, class During>
std::vector<int> Scan(Pool_Marks<N>& marks, Hidden hidden, During during) {
    std::vector<int> seen;
    for (int i = marks.Next(0); i < N; i = marks.Next(i + 1)) {
        seen.push_back(i);
        during(i);
        if (hidden(i)) marks.Unmark(i);
    }
    return seen;
}

TEST(Effect_Pool_Marks, EveryEntryStartsMarkedAndHiddenOnesLeaveTheScan) {
    Pool_Marks<130> marks;  // three words, the last one partly used
    const auto none = [](int) {};
    const std::vector<int> first = Scan(
        marks, [](int i) { return i != 64 && i != 129; }, none);
    ASSERT_EQ(first.size(), 130u);
    for (int i = 0; i < 130; ++i) EXPECT_EQ(first[i], i);
    EXPECT_EQ(Scan(
                  marks, [](int) { return false; }, none),
              (std::vector<int>{64, 129}));
}

TEST(Effect_Pool_Marks, AnEntryShownDuringTheScanIsReachedOnlyFurtherOn) {
    Pool_Marks<82> marks;
    const auto all_hidden = [](int) { return true; };
    Scan(marks, all_hidden, [](int) {});
    marks.Mark(5);
    // Entry 5 shows 70 (further on, same frame) and 3 (behind: next frame), as a scan of the
    // whole pool by visibility would.
    EXPECT_EQ(Scan(
                  marks, [](int i) { return i != 3; },
                  [&](int i) {
                      if (i != 5) return;
                      marks.Mark(70);
                      marks.Mark(3);
                  }),
              (std::vector<int>{5, 70}));
    EXPECT_EQ(Scan(marks, all_hidden, [](int) {}), (std::vector<int>{3}));
    EXPECT_EQ(marks.Next(0), 82);
}

}  // namespace
