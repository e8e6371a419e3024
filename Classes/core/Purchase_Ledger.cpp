#include "Purchase_Ledger.h"

#include "engine/log.h"

Purchase_Ledger g_Purchase_Ledger;

bool Purchase_Ledger::Request(int32_t product) {
    if (product < 0 || product >= PRODUCT_COUNT) {
        eng::log("===>> Purchase : no such product %d", product);
        return false;
    }
    if (m_Outstanding != NONE) eng::log("===>> Purchase : product %d was never answered", m_Outstanding);
    m_Outstanding = product;
    return true;
}

bool Purchase_Ledger::On_Result(int32_t result) {
    if (m_Outstanding == NONE) {
        eng::log("===>> Purchase : result %d with no purchase outstanding, dropped", result);
        return false;
    }
    if (result == 1) m_Successes.push_back(m_Outstanding);
    m_Outstanding = NONE;
    return true;
}

int32_t Purchase_Ledger::Take_Success() {
    if (m_Successes.empty()) return NONE;
    const int32_t product = m_Successes.front();
    m_Successes.erase(m_Successes.begin());
    return product;
}

void Purchase_Ledger::Reset() {
    m_Outstanding = NONE;
    m_Successes.clear();
}
