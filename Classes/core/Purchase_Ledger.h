// Which store product a purchase was for. The host's result names no product, so the request
// remembers it: a success is credited exactly once, by whoever takes it first (the popup that
// asked, or the world map when that popup has gone), and a result nobody asked for is dropped.
#pragma once

#include <cstdint>
#include <vector>

class Purchase_Ledger {
public:
    static constexpr int32_t NONE = -1;
    static constexpr int32_t PRODUCT_COUNT = 7;  // five jewel packs, two sale packages

    // A purchase of product 0..6 was asked of the host; false (nothing recorded) otherwise.
    // The store runs one purchase at a time, so a newer request replaces an unanswered one.
    bool Request(int32_t product);
    // The host's result (1 success, anything else a failure). True when it answers the
    // outstanding request; false when nothing was outstanding (logged, dropped).
    bool On_Result(int32_t result);
    // The product of the oldest success not yet credited, once; NONE when there is none.
    int32_t Take_Success();

    int32_t Outstanding() const { return m_Outstanding; }
    bool Has_Success() const { return !m_Successes.empty(); }
    void Reset();

private:
    int32_t m_Outstanding = NONE;
    std::vector<int32_t> m_Successes;
};

// Main thread only.
extern Purchase_Ledger g_Purchase_Ledger;
