/*
 * Carries a store purchase from the request to the credited goods, using a global result flag, the
 * caller's selected product and the purchase ledger. Start sets the flag and asks the host, Poll
 * reads the answer each frame, and Credit turns a paid record into jewels, items and hearts and
 * saves. Successes that no popup collects are drained by Credit_Untaken, from Credit_Owed or
 * End_Of_Frame. g_Wait is shared by all callers, as the flag allows one outstanding request at a
 * time.
 */
#include "Purchase_Flow.h"

#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Popup_Util.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "engine/log.h"

namespace Purchase_Flow {

namespace {
// Play time the outstanding purchase has waited for its answer.
float g_Wait = 0;

// Every success nobody is waiting for.
bool Credit_Untaken(const char* when) {
    bool credited = false;
    Purchase_Ledger::Paid paid;
    while (g_Purchase_Ledger.Take_Success(&paid) != Purchase_Ledger::NONE) {
        eng::log("===>> Purchase : record %u (product %d) credited %s", paid.number, paid.product, when);
        // Credit stands first so that it runs for each record; the other way round, || would skip
        // it after the first success although the record had already been taken.
        credited = Credit(paid) || credited;
    }
    return credited;
}
}  // namespace

int32_t Bonus_Slot(int32_t product) { return Purchase_Ledger::Bonus_Slot(product); }

int64_t Pack_Jewels(int32_t product) {
    return product >= 0 && product < PACK_COUNT ? Purchase_Ledger::Product_Jewels(product) : 0;
}

bool Credit(const Purchase_Ledger::Paid& paid) {
    const int32_t product = paid.product;
    if (product < 0 || product >= Purchase_Ledger::PRODUCT_COUNT) {
        eng::log("===>> Purchase : nothing to credit for product %d", product);
        return false;
    }
    // The jewels come from the record, so a bonus changed since the payment does not alter them.
    // Each sum is clamped by Popup_Util.
    g_Info.Set_Jewel(Popup_Util::Jewels_Plus(paid.jewels));
    if (product == PRODUCT_SPECIAL) {
        g_Info.Set_Item_Hammer_Cross_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Hammer_Cross_Count(), 2));
        g_Info.Set_Item_Move_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Move_Count(), 2));
    } else if (product == PRODUCT_PREMIUM) {
        g_Info.Set_Item_Hammer_Color_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Hammer_Color_Count(), 3));
        g_Info.Set_Item_Color_Count(Popup_Util::Count_Plus(g_Info.Get_Item_Color_Count(), 3));
    }
    // The period runs from the payment, so crediting it again after a stop gives nothing more.
    if (product >= PRODUCT_SPECIAL) g_Info.Save_HI_Paid(paid.paid_at, UNLIMITED_HEARTS);
    g_Info.Save();
    return true;
}

bool Credit_Owed() { return Credit_Untaken("at launch"); }

void Forget_Wait() { g_Wait = 0; }

bool Start(int32_t product, int32_t* selected) {
    if (g_InApp_Billing_Result != -1) return false;
    // Set before InApp_Buy, so that a result written during that call would not be overwritten.
    g_InApp_Billing_Result = 0;
    *selected = product;
    g_Wait = 0;
    // The ledger's count tells whether the request was recorded: if it is the same after
    // InApp_Buy, the start is undone.
    const size_t open = g_Purchase_Ledger.Outstanding_Count();
    InApp_Buy(product);
    // A host that cannot take the request would leave the flag pending for ever.
    if (g_Purchase_Ledger.Outstanding_Count() == open) {
        eng::log("===>> Purchase : product %d could not be asked for", product);
        g_InApp_Billing_Result = -1;
        *selected = PRODUCT_NONE;
        return false;
    }
    return true;
}

int32_t Poll(int32_t* selected, float dt) {
    if (*selected == PRODUCT_NONE) return PRODUCT_NONE;
    if (g_InApp_Billing_Result == 0) {
        // A zero or negative frame time does not move the wait.
        if (dt > 0) g_Wait += dt;
        if (g_Wait < WAIT_SECONDS) return PRODUCT_NONE;
        eng::log("===>> Purchase : no answer for product %d in %.0f s; a late one is still credited", *selected, WAIT_SECONDS);
        // Only the flag and the selection are released here; the ledger's request is left alone.
        g_InApp_Billing_Result = -1;
        *selected = PRODUCT_NONE;
        Toast(Popup_Util::Text(TEXT_TRY_LATER).c_str());
        return PRODUCT_NONE;
    }
    if (g_InApp_Billing_Result == 2) {
        g_InApp_Billing_Result = -1;
        *selected = PRODUCT_NONE;
        return PRODUCT_NONE;
    }
    if (g_InApp_Billing_Result != 1) return PRODUCT_NONE;
    // The flag and the selection are cleared before the ledger is asked, so every way out below
    // leaves the flow ready for another Start.
    g_InApp_Billing_Result = -1;
    const int32_t asked = *selected;
    *selected = PRODUCT_NONE;
    Purchase_Ledger::Paid paid;
    const int32_t product = g_Purchase_Ledger.Take_Success(&paid);
    if (product == Purchase_Ledger::NONE) {
        eng::log("===>> Purchase : a success with no purchase behind it, nothing credited");
        return PRODUCT_NONE;
    }
    // The ledger knows what the host was asked for; an older success still owed comes first.
    if (product != asked) eng::log("===>> Purchase : success for product %d while %d was asked", product, asked);
    // Returns what was really credited: if product 2 was asked for but the ledger hands out an
    // owed 0, the caller gets 0.
    return Credit(paid) ? product : PRODUCT_NONE;
}

bool End_Of_Frame(bool anyOwner) {
    // While a popup owns the purchase its own Poll has to see the result, so nothing is touched.
    if (anyOwner) return false;
    if (g_InApp_Billing_Result != -1) g_InApp_Billing_Result = -1;
    // Runs even when the flag was idle already, which picks up a success arriving after Poll gave
    // up waiting.
    return Credit_Untaken("after its popup had gone");
}

}  // namespace Purchase_Flow
