// The reward server's reply to the options screen's reward request. The first byte picks the
// answer's status (even: 200, else 500 or none at all), the next three the jewels held before;
// the rest is the body.
//
// Checked after every input: the body's number is read as a plain decimal integer (spaces, a
// sign, digits), anything that does not fit 32 bits or lies beyond the most one purchase can
// give credits nothing, and the jewels move by exactly the amount, never below 0 nor past the
// largest count, only for a good nonzero answer.
#include <algorithm>
#include <cctype>
#include <climits>

#include "Fuzz_Core.h"
#include "Popup_CS.h"
#include "engine/http.h"
#include "engine/ref.h"

namespace {

// The amount as a reader of the reply must see it: false when it does not fit 32 bits.
bool Reference_Amount(const uint8_t* p, size_t n, int64_t* out) {
    size_t i = 0;
    while (i < n && std::isspace(p[i])) ++i;
    int64_t sign = 1;
    if (i < n && (p[i] == '+' || p[i] == '-')) sign = p[i++] == '-' ? -1 : 1;
    int64_t v = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
        v = v * 10 + (p[i] - '0');
        if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
    }
    v *= sign;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = v;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    if (size < 4) return 0;
    // A top bit set: a count near the largest, to reach the cap.
    const int32_t raw = (data[1] << 16) | (data[2] << 8) | data[3];
    const int32_t before = data[1] & 0x80 ? INT32_MAX - (raw & 0xFFFF) : raw;
    g_Info.Set_Jewel(before);
    const uint8_t* body = data + 4;
    const size_t n = size - 4;

    int64_t expected = 0;
    const bool fits = Reference_Amount(body, n, &expected);
    int32_t read = 0;
    FUZZ_CHECK(Popup_CS::Read_Amount(body, n, &read) == fits);
    if (fits) FUZZ_CHECK(read == expected);

    {
        Popup_CS cs;
        cs.Init_Popup_CS(nullptr, nullptr);
        cs.Set_Visible(true);
        eng::HttpResponse r;
        r.exists = data[0] != 3;
        r.succeeded = r.exists;
        r.status = data[0] % 2 == 0 ? 200 : 500;
        r.body.assign(body, body + n);
        cs.onHttpQuorvanCompleted(nullptr, r);

        const bool credited = r.exists && r.status == 200 && fits && expected != 0 && expected <= Popup_CS::AMOUNT_MAX &&
                              expected >= -Popup_CS::AMOUNT_MAX;
        FUZZ_CHECK(cs.Get_Stage() == (credited ? Popup_CS::STAGE_REWARD : Popup_CS::STAGE_FAIL));
        int64_t after = before;
        if (credited) after = std::min<int64_t>(INT32_MAX, std::max<int64_t>(0, before + expected));
        FUZZ_CHECK(g_Info.Get_Jewel() == after);
        if (eng::Node* panel = cs.Get_Panel()) panel->stopAllActions();
    }
    eng::autorelease::drain();
    return 0;
}
