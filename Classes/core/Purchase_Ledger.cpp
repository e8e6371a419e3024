/*
 * Carries a purchase from request to settled record. Request queues the product, On_Result takes
 * the front of that queue and turns a success into a numbered entry on disk, and Take_Success
 * hands the entries out by rising number. Two marks are compared with those numbers: m_Credited
 * tells what is still owed, m_Saved helps decide what may be erased. This works only while m_Paid
 * stays sorted by number and new numbers lie above both marks.
 */
#include "Purchase_Ledger.h"

#include <algorithm>

#include "Byte_Codec.h"
#include "Info.h"
#include "Save_File.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

Purchase_Ledger g_Purchase_Ledger;

namespace {
// Product -> bonus slot: the products are not numbered by size, the slots are.
const int32_t kBonus_Slot[Purchase_Ledger::PACK_COUNT] = {2, 4, 0, 1, 3};
const int32_t kPackage_Jewels[2] = {10, 30};  // the special and the premium package
constexpr int64_t kPercent_Max = 100;

// Two 4-byte header fields and 16 records of four 4-byte fields: 8 + 16 x 16 = 264 bytes, whatever
// the number of records in use.
constexpr size_t kRecord_Size = 8 + Purchase_Ledger::RECORD_MAX * 16;

bool Record_In_Range(const std::vector<uint8_t>& data) {
    Byte_Reader r(data);
    uint32_t last = 0, count = 0;
    r.U32(last);
    r.U32(count);
    // Checked before the loop, so a damaged count can't drive it beyond the records the file has
    // room for.
    if (count > static_cast<uint32_t>(Purchase_Ledger::RECORD_MAX)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t number = 0;
        int32_t product = 0, jewels = 0, paidAt = 0;
        r.U32(number);
        r.I32(product);
        r.I32(jewels);
        r.I32(paidAt);
        if (number == 0 || number > last) return false;
        if (product < 0 || product >= Purchase_Ledger::PRODUCT_COUNT) return false;
        if (jewels < 0 || jewels > Purchase_Ledger::JEWELS_MAX) return false;
    }
    // The single reads go unchecked above; this catches a reader that ran out of data.
    return r.Ok();
}
}  // namespace

int32_t Purchase_Ledger::Bonus_Slot(int32_t product) { return product >= 0 && product < PACK_COUNT ? kBonus_Slot[product] : -1; }

int64_t Purchase_Ledger::Product_Jewels(int32_t product) {
    if (product == PACK_COUNT || product == PACK_COUNT + 1) return kPackage_Jewels[product - PACK_COUNT];
    const int32_t slot = Bonus_Slot(product);
    if (slot < 0) return 0;
    const int64_t n = g_Info.Get_SHOP_JEWEL_COUNT(product);
    // The cap keeps the 1,400-jewel pack at 2,800 at most, the JEWELS_MAX that Record_In_Range
    // accepts. The division rounds down: 10 jewels at 15 % give 10 + 150 / 100 = 11.
    const int64_t p = std::min<int64_t>(g_Info.GS_Jewel_Percent(slot), kPercent_Max);
    return p <= 0 ? n : n + n * p / 100;
}

bool Purchase_Ledger::Request(int32_t product) {
    if (product < 0 || product >= PRODUCT_COUNT) {
        eng::log("===>> Purchase : no such product %d", product);
        return false;
    }
    // Every answer must find its place in the record.
    if (m_Paid.size() + m_Requests.size() >= static_cast<size_t>(RECORD_MAX)) {
        eng::log("===>> Purchase : %zu purchases not yet settled, product %d not asked for", m_Paid.size(), product);
        return false;
    }
    if (!m_Requests.empty()) eng::log("===>> Purchase : product %d is still unanswered", m_Requests.back());
    m_Requests.push_back(product);
    return true;
}

bool Purchase_Ledger::On_Result(int32_t result) {
    if (m_Requests.empty()) {
        eng::log("===>> Purchase : result %d with no purchase outstanding, dropped", result);
        return false;
    }
    const int32_t product = m_Requests.front();
    m_Requests.pop_front();
    // A failure uses up its request and leaves no record; true only says that the result belonged
    // to a purchase.
    if (result != 1) return true;
    Paid p;
    p.number = ++m_Last;
    p.product = product;
    p.jewels = static_cast<int32_t>(Product_Jewels(product));
    const int64_t now = eng::rt().clock().seconds();
    p.paid_at = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(now, 0), INT32_MAX));
    m_Paid.push_back(p);
    eng::log("===>> Purchase : product %d paid, %d jewels at %d, record %u being written", product, p.jewels, p.paid_at,
             p.number);
    // A failed write does not undo the purchase: the entry stays in m_Paid and can be taken, and
    // m_Dirty makes Flush or On_Saved try again.
    const bool kept = Write();
    eng::log("===>> Purchase : record %u %s", p.number, kept ? "on disk" : "not on disk yet");
    return true;
}

int32_t Purchase_Ledger::Take_Success(Paid* paid) {
    for (const Paid& p : m_Paid) {
        if (p.number <= m_Credited) continue;
        // Moves the mark at once, so the caller has to credit what it takes. The entry itself
        // stays in m_Paid until On_Saved finds it settled.
        m_Credited = p.number;
        if (paid) *paid = p;
        return p.product;
    }
    return NONE;
}

bool Purchase_Ledger::Has_Success() const {
    return std::any_of(m_Paid.begin(), m_Paid.end(), [this](const Paid& p) { return p.number > m_Credited; });
}

void Purchase_Ledger::On_Saved(uint32_t credited) {
    // The previous version of "root.txt" is the last save before this one: what both hold is settled.
    const uint32_t settled = std::min(m_Saved, credited);
    m_Saved = credited;
    const size_t before = m_Paid.size();
    m_Paid.erase(std::remove_if(m_Paid.begin(), m_Paid.end(), [settled](const Paid& p) { return p.number <= settled; }),
                 m_Paid.end());
    if (m_Paid.size() != before || m_Dirty) Write();
}

void Purchase_Ledger::Flush() {
    if (m_Dirty) Write();
}

void Purchase_Ledger::Load(uint32_t credited) {
    m_Paid.clear();
    m_Credited = m_Saved = credited;
    // Needed even when no record file can be read: a new number at or below m_Credited would be
    // skipped by Take_Success.
    m_Last = std::max(m_Last, credited);
    m_Dirty = false;
    std::vector<uint8_t> data;
    const Kept_Source from = Kept_File_Read(FILE_NAME, kRecord_Size, Record_In_Range, data);
    if (from != Kept_Source::Current && from != Kept_Source::Previous) return;
    Byte_Reader r(data);
    uint32_t last = 0, count = 0;
    r.U32(last);
    r.U32(count);
    // Numbers are never given twice, whatever was lost.
    m_Last = std::max(m_Last, last);
    for (uint32_t i = 0; i < count; ++i) {
        Paid p;
        r.U32(p.number);
        r.I32(p.product);
        r.I32(p.jewels);
        r.I32(p.paid_at);
        m_Paid.push_back(p);
    }
    // Take_Success relies on this order; an entry found after a higher number would count as
    // credited already.
    std::sort(m_Paid.begin(), m_Paid.end(), [](const Paid& a, const Paid& b) { return a.number < b.number; });
    for (const Paid& p : m_Paid) {
        if (p.number > credited) eng::log("===>> Purchase : record %u (product %d) is owed", p.number, p.product);
    }
}

bool Purchase_Ledger::Write() {
    Byte_Writer w;
    w.U32(m_Last);
    w.U32(static_cast<uint32_t>(m_Paid.size()));
    for (int i = 0; i < RECORD_MAX; ++i) {
        // Unused places are filled with zeros to keep the file at its fixed size; readers stop at
        // the count.
        const Paid p = i < static_cast<int>(m_Paid.size()) ? m_Paid[i] : Paid{0, 0, 0, 0};
        w.U32(p.number);
        w.I32(p.product);
        w.I32(p.jewels);
        w.I32(p.paid_at);
    }
    m_Dirty = !Kept_File_Write(FILE_NAME, w);
    return !m_Dirty;
}

void Purchase_Ledger::Reset() {
    m_Requests.clear();
    m_Paid.clear();
    m_Last = m_Credited = m_Saved = 0;
    m_Dirty = false;
}
