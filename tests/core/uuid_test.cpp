// The device id maker.
#include <cctype>
#include <set>
#include <string>

#include "UUID.h"
#include "support/Test_Env.h"

namespace test {
namespace {

// Drives the id generator under a controlled clock and checks the text it writes. One test makes a
// thousand ids for layout and distinct nodes; the others check exact time fields, compare two ids
// made close together, and step the fallback generator from its global seed. Clock or seed is set
// before the call that depends on it.
class Device_Id : public Engine_Test {};

int Hex_Byte(const std::string& s, size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16); }

TEST_F(Device_Id, LayoutHoldsForEveryId) {
    std::set<std::string> nodes;
    for (int i = 0; i < 1000; ++i) {
        clock().advanceMicros(1);
        char text[37];
        ASSERT_EQ(M_Create_UUID(text), 1);
        const std::string id(text);
        ASSERT_EQ(id.size(), 36u);
        for (size_t k = 0; k < id.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                ASSERT_EQ(id[k], '-') << id;
            } else {
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(id[k])) && !std::islower(id[k])) << id;
            }
        }
        EXPECT_EQ(id[14], '1') << id;
        // The variant bits are binary 10, so this digit can only be 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos) << id;
        // The multicast bit marks a random node, keeping it apart from real network card
        // addresses.
        EXPECT_EQ(Hex_Byte(id, 24) & 1, 1) << id;
        EXPECT_LE(Hex_Byte(id, 26), 0x7F) << id;
        EXPECT_LE(Hex_Byte(id, 30), 0x7F) << id;
        EXPECT_LE(Hex_Byte(id, 34), 0x7F) << id;
        nodes.insert(id.substr(24));
    }
    // The node comes from the OS random source, not from the second: no two alike.
    EXPECT_EQ(nodes.size(), 1000u);
}

TEST_F(Device_Id, TimeFieldsCountFromTheGregorianReform) {
    clock().setMicros(1700000000123456LL);
    uint64_t t = 0;
    get_system_time(&t);
    EXPECT_EQ(t, 139192928001234560ULL);
    char text[37];
    M_Create_UUID(text);
    // The ticks are 0x1EE833B04C29680: low 32 bits first, then the middle 16, then 1EE behind
    // version digit 1.
    EXPECT_EQ(std::string(text).substr(0, 18), "04C29680-833B-11EE");
}

TEST_F(Device_Id, TwoIdsInOneSecondDifferInTimeAndNode) {
    clock().setSeconds(1700000000);
    char a[37], b[37];
    M_Create_UUID(a);
    clock().advanceMicros(10);
    M_Create_UUID(b);
    EXPECT_NE(std::string(a).substr(0, 8), std::string(b).substr(0, 8));
    EXPECT_NE(std::string(a).substr(24), std::string(b).substr(24));
}

TEST_F(Device_Id, FallbackGeneratorSteps) {
    // The expected values hold only for this seed and in this order.
    g_nSeed = 1;
    EXPECT_EQ(_rand(), 41);
    EXPECT_EQ(_rand(), 18467);
    EXPECT_EQ(_rand(), 6334);
    unsigned char r[14];
    get_random(r);
    for (int i = 1; i < 14; i += 2) EXPECT_LE(r[i], 0x7F);
}

}  // namespace
}  // namespace test
