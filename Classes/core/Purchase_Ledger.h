// Which store product a purchase was for, and every purchase paid for until the save that
// credits it is safely on disk. The host's result names no product, so each request is
// remembered, oldest first, and each result answers the oldest request still open.
//
// A success is written at once to its own small file ("Purchase.txt", a kept file) with a
// number of its own, before anything else happens. It is credited exactly once, by whoever takes
// it first (the popup that asked, the world map when that popup has gone, or the next launch
// when the game was stopped first). "root.txt" carries, bound to its content, the number of the
// last purchase credited into it, so a launch credits only the records that its save does not
// hold. A record leaves the file once both the save and its previous version hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class Purchase_Ledger {
public:
    static constexpr int32_t NONE = -1;
    static constexpr int32_t PRODUCT_COUNT = 7;  // five jewel packs, two sale packages
    static constexpr int32_t PACK_COUNT = 5;
    static constexpr int RECORD_MAX = 16;  // purchases paid and not yet settled
    // The most one purchase can credit: the 1,400-jewel pack at the largest bonus (100 %).
    static constexpr int32_t JEWELS_MAX = 1400 * 2;
    static constexpr const char* FILE_NAME = "Purchase.txt";

    struct Paid {
        uint32_t number = 0;
        int32_t product = NONE;
        int32_t jewels = 0;   // with the bonus configured when it was paid
        int32_t paid_at = 0;  // wall-clock second
    };

    // The bonus-percentage slot of a jewel pack (slots run by pack size: 10, 50, 110, 360,
    // 1,400 jewels); -1 for anything else.
    static int32_t Bonus_Slot(int32_t product);
    // The jewels a product credits now: a pack with its configured bonus, n + n x p / 100; a
    // package its own jewels; 0 for anything else.
    static int64_t Product_Jewels(int32_t product);

    // A purchase of product 0..6 was asked of the host; false (nothing recorded) otherwise, or
    // when no more purchases could be recorded.
    bool Request(int32_t product);
    // The host's result (1 success, anything else a failure), for the oldest open request.
    // False when nothing was open (logged, dropped). A success is recorded on disk before this
    // returns.
    bool On_Result(int32_t result);
    // The product of the oldest success not yet credited, once, and its record; NONE when there
    // is none.
    int32_t Take_Success(Paid* paid = nullptr);

    int32_t Outstanding() const { return m_Requests.empty() ? NONE : m_Requests.front(); }
    size_t Outstanding_Count() const { return m_Requests.size(); }
    bool Has_Success() const;

    // The number of the last purchase credited; "root.txt" is saved with it.
    uint32_t Credited_Through() const { return m_Credited; }
    // "root.txt" is on disk holding every purchase up to `credited`.
    void On_Saved(uint32_t credited);
    // Writes the record again when its last write failed.
    void Flush();
    // At launch, with the number the loaded "root.txt" holds: reads the record file; what the
    // save does not hold is owed.
    void Load(uint32_t credited);

    // Forgets everything in memory (tests).
    void Reset();

private:
    bool Write();

    std::deque<int32_t> m_Requests;
    std::vector<Paid> m_Paid;
    uint32_t m_Last = 0;      // the last number given
    uint32_t m_Credited = 0;  // every purchase up to it is credited
    uint32_t m_Saved = 0;     // what the last "root.txt" on disk holds
    bool m_Dirty = false;
};

// Main thread only.
extern Purchase_Ledger g_Purchase_Ledger;
