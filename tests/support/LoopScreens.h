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
