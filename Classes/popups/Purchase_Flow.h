// The store purchases of the jewel store, the sale packages popup and every quick jewel offer.
//
// One flag, g_InApp_Billing_Result, says whether a purchase is outstanding (0), succeeded (1) or
// failed (2); -1 is idle. A popup starts a purchase only while the flag is idle and then owns it
// through its selected product until it has taken the result. The host's result names no
// product, so the purchase ledger remembers what was asked for and records what was paid: a
// success credits the record the ledger hands out, exactly once, whoever takes it (the popup that
// asked, the world map's end-of-frame clean-up when that popup has gone, or the next launch).
//
// A host that never answers holds the flag for WAIT_SECONDS of play at most (time spent in the
// background, where the store's own screen shows, does not count): then the flag is idle again,
// the player is told to try again later, and the request stays open, so that a late answer is
// still credited, once.
#pragma once

#include <cstdint>

#include "Info.h"
#include "Purchase_Ledger.h"

namespace Purchase_Flow {

constexpr int32_t PRODUCT_NONE = -1;
constexpr int32_t PACK_COUNT = Purchase_Ledger::PACK_COUNT;  // products 0..4 are jewel packs
constexpr int32_t PRODUCT_SPECIAL = 5;                       // the special package
constexpr int32_t PRODUCT_PREMIUM = 6;                       // the premium package
constexpr int32_t UNLIMITED_HEARTS = Info::HEART_INFINITY_MAX;
constexpr float WAIT_SECONDS = 60;
constexpr int32_t TEXT_TRY_LATER = 163;

// The bonus-percentage slot of a jewel pack (slots run by pack size: 10, 50, 110, 360, 1,400
// jewels); -1 for anything else.
int32_t Bonus_Slot(int32_t product);
// The jewels a pack credits with its configured bonus: n + n x p / 100; 0 for other products.
int64_t Pack_Jewels(int32_t product);

// Credits a paid purchase and saves: a pack's jewels as recorded, a package's jewels, items and
// unlimited hearts from the second it was paid. False (nothing changed) for no product.
bool Credit(const Purchase_Ledger::Paid& paid);

// Credits, at launch, what the record holds and the save does not; true when anything was.
bool Credit_Owed();

// Forgets how long the outstanding purchase has waited (a new run).
void Forget_Wait();

// Rule 1: starts a purchase of the product when no other is outstanding, recording it in
// *selected. False when the flag is busy or the host could not be asked.
bool Start(int32_t product, int32_t* selected);

// Rule 3, run by a purchase popup every frame while it is built, with the frame's time: with
// its own purchase answered, the flag goes back to idle and *selected to none; a success is
// credited. Returns the product credited, or PRODUCT_NONE.
int32_t Poll(int32_t* selected, float dt);

// Rule 4, for the world map after all its purchase popups have polled: when none of them owns a
// purchase, the flag goes back to idle and any success whose popup has gone is credited. True
// when something was credited (the caller redraws its jewel count). The world map runs, last in
// its frame:
//   const bool owned = jewel.Owns_Purchase() || package.Owns_Purchase() ||
//                      heart.Get_Popup_Jewel_Quick()->Owns_Purchase() ||
//                      <stage-entry popup's item shop>.Get_Popup_Jewel_Quick()->Owns_Purchase();
//   if (Purchase_Flow::End_Of_Frame(owned)) Set_Jewel(g_Info.Get_Jewel());
// The stage and event scenes may run it the same way with their own offers, so that a result
// left by a scene that has gone does not block their purchases.
bool End_Of_Frame(bool anyOwner);

}  // namespace Purchase_Flow
