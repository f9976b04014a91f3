/*
 * Looks up the coin label once, then rewrites it only when the profile's count differs from the
 * last one shown; the starting -1 lets even a count of 0 through.
 */
#include "lobby/DatingPreviewCtrl.h"

#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"

void DatingPreviewCtrl::Awake() {
    if (eng::Node* n = Find("Content/Coins/Count")) coins_.Reset(n->GetComponent<eng::Text>());
}

void DatingPreviewCtrl::Update() {
    eng::Text* t = coins_.Get();
    if (!t) return;
    int coins = PlayerGlobalData::PlayerCoinCount();
    if (coins == shown_) return;
    shown_ = coins;
    t->text = PlayerGlobalData::FormatNumber(coins);
}
