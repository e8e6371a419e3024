#include "Purchase_Flow.h"

#include "Global_Func.h"
#include "Info.h"
#include "Popup_Util.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "engine/log.h"

namespace Purchase_Flow {

namespace {
// Product -> bonus slot: the products are not numbered by size, the slots are.
const int32_t kBonus_Slot[PACK_COUNT] = {2, 4, 0, 1, 3};
constexpr int32_t kPercent_Max = 100;
}  // namespace

int32_t Bonus_Slot(int32_t product) { return product >= 0 && product < PACK_COUNT ? kBonus_Slot[product] : -1; }

int64_t Pack_Jewels(int32_t product) {
    const int32_t slot = Bonus_Slot(product);
    if (slot < 0) return 0;
    const int64_t n = g_Info.Get_SHOP_JEWEL_COUNT(product);
    int64_t p = g_Info.GS_Jewel_Percent(slot);
    if (p <= 0) return n;
    if (p > kPercent_Max) p = kPercent_Max;
    return n + n * p / 100;
}

bool Credit(int32_t product) {
    if (product >= 0 && product < PACK_COUNT) {
        g_Info.Set_Jewel(Popup_Util::Jewels_Plus(Pack_Jewels(product)));
    } else if (product == PRODUCT_SPECIAL) {
        g_Info.Set_Jewel(Popup_Util::Jewels_Plus(10));
        g_Info.Set_Item_Hammer_Cross_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Hammer_Cross_Count(), 2));
        g_Info.Set_Item_Move_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Move_Count(), 2));
        g_Info.Save_HI(UNLIMITED_HEARTS);
    } else if (product == PRODUCT_PREMIUM) {
        g_Info.Set_Jewel(Popup_Util::Jewels_Plus(30));
        g_Info.Set_Item_Hammer_Color_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Hammer_Color_Count(), 3));
        g_Info.Set_Item_Color_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Color_Count(), 3));
        g_Info.Save_HI(UNLIMITED_HEARTS);
    } else {
        eng::log("===>> Purchase : nothing to credit for product %d", product);
        return false;
    }
    g_Info.Save();
    return true;
}

bool Start(int32_t product, int32_t* selected) {
    if (g_InApp_Billing_Result != -1) return false;
    g_InApp_Billing_Result = 0;
    *selected = product;
    InApp_Buy(product);
    // A host that cannot take the request would leave the flag pending for ever.
    if (g_Purchase_Ledger.Outstanding() != product) {
        eng::log("===>> Purchase : product %d could not be asked for", product);
        g_InApp_Billing_Result = -1;
        *selected = PRODUCT_NONE;
        return false;
    }
    return true;
}

int32_t Poll(int32_t* selected) {
    if (*selected == PRODUCT_NONE) return PRODUCT_NONE;
    if (g_InApp_Billing_Result == 2) {
        g_InApp_Billing_Result = -1;
        *selected = PRODUCT_NONE;
        return PRODUCT_NONE;
    }
    if (g_InApp_Billing_Result != 1) return PRODUCT_NONE;
    g_InApp_Billing_Result = -1;
    const int32_t asked = *selected;
    *selected = PRODUCT_NONE;
    const int32_t product = g_Purchase_Ledger.Take_Success();
    if (product == Purchase_Ledger::NONE) {
        eng::log("===>> Purchase : a success with no purchase behind it, nothing credited");
        return PRODUCT_NONE;
    }
    // The ledger knows what the host was asked for; an older success still owed comes first.
    if (product != asked) eng::log("===>> Purchase : success for product %d while %d was asked", product, asked);
    return Credit(product) ? product : PRODUCT_NONE;
}

bool End_Of_Frame(bool anyOwner) {
    if (anyOwner) return false;
    if (g_InApp_Billing_Result != -1) g_InApp_Billing_Result = -1;
    bool credited = false;
    for (int32_t product = g_Purchase_Ledger.Take_Success(); product != Purchase_Ledger::NONE;
         product = g_Purchase_Ledger.Take_Success()) {
        eng::log("===>> Purchase : product %d credited after its popup had gone", product);
        credited = Credit(product) || credited;
    }
    return credited;
}

}  // namespace Purchase_Flow
