#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"

// Paths and steps of the lobby, bet screen and summary, shared by the loop's tests.
namespace test::loop {
inline const std::string kLobby = "Canvas/UIRoot/DaTing";
inline const std::string kBet = "Canvas/UIRoot/BingoYaZhuUI";
inline const std::string kSummary = "Canvas/UIRoot/RaltoSummary";
inline std::string LobbyCard(int room) {
    int page = (room - 1) / 8 + 1;
    return kLobby + "/Content/Center/GameSelect/Connect/Page" + std::to_string(page) + "/Level/Card" +
           std::to_string(room) + "/Play";
}
inline std::string Shown(test::Harness& h, const std::string& path) {
    eng::Node* n = h.Find(path);
    auto* t = n ? n->GetComponentInChildren<eng::Text>(true) : nullptr;
    return t ? t->text : "<none>";
}
// Steps until the first lobby's loading screen has gone (it runs longer once an ad is loaded).
inline void PastLoading(test::Harness& h) {
    h.Step(0.1);
    for (int i = 0; i < 20 * 30 && h.Find("Canvas/UIRoot/LoadingUI"); ++i) h.Frames(1);
    h.Frames(2);
}
// From a fresh start: past the loading screen, then room `room`'s bet screen, initialised.
inline bool OpenBetScreen(test::Harness& h, int room = 1) {
    PastLoading(h);
    if (!h.Tap(LobbyCard(room))) return false;
    h.Step(0.3);
    return h.Find(kBet) != nullptr;
}
}  // namespace test::loop

#include "bingo/PlayerDataMannager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "profile/PlayerGlobalData.h"

namespace test::loop {
inline const std::string kAd = "[HouseAds]/HouseInterstitial/Card/Close";
// What a round left for its summary.
struct RoundResult {
    int room = 1, cards = 2, bet = 3, bingos = 0, coins = 0, xp = 0, boxes = 0, pieces = 0;
    bool jackpot = false;
};
// The round's end as the round screen leaves it: the lobby with the summary over it.
inline void OpenSummary(test::Harness& h, const RoundResult& r) {
    PastLoading(h);
    using D = PlayerDataMannager;
    PlayerGlobalData::gameNowrRoomId() = r.room;
    D::CardCount() = r.cards;
    D::PerBitCardCount() = r.bet;
    D::getAllBingoCount() = r.bingos;
    D::getBoxForNowBureau() = r.boxes;
    D::palyerNowBureauGetXiaochuMapCount() = r.pieces;
    D::UserIsGetBigJiangDiao() = r.jackpot;
    PlayerGlobalData::getCoinForNowBureau() = r.coins;
    PlayerGlobalData::getXpForNowBureau() = r.xp;
    PlayerGlobalData::getZhuanShiForNowBureau() = 0;
    UIManager::instance()->OpenUI(&UIType::Dating2UI);
    UIManager::instance()->OpenUI(&UIType::RaltoSumary);
    h.Frames(2);
}
// Steps until the node is shown, at most `seconds`.
inline bool StepUntilShown(test::Harness& h, const std::string& path, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
        if (eng::Node* n = h.Find(path); n && n->activeInHierarchy()) return true;
        h.Frames(1);
    }
    return false;
}
}  // namespace test::loop
