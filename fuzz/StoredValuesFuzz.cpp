// Feeds arbitrary bytes as the saved text of every key the data stores keep as JSON (a damaged or
// hand-edited save), then reads and writes through the stores as a round does. Bad text must give the
// defaults with a log line; a write afterwards must leave a readable value behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bingo/PlayerDataMannager.h"
#include "engine/Json.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"

namespace {
// The stores' keys whose values are JSON texts: the power-up inventory, the jackpots, the per-room
// tables of both stores and the target-count bag.
const char* const kJsonKeys[] = {
    "PlayerGameToolsData", "gameDataBigJiangData", "xiaoChupalyerCollectFinishSpriteBylevel",
    "xiaoChuplayerNowGetMapAllCount", "VdioBingoNowPlayerNeedGetBingoCount", "PlayerGameCoinForDiamon",
    "PlayerGetFirstGetGameDiamonTime", "playerGameDiamonCount", "playerNowGetMapCount",
    "slotsPlayerJackPotCount", "playerLastAskPlayerBuySpinTimeKey",
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::Runtime::Options ro;
    ro.prefsPath = "";
    ro.manualWallClock = true;
    ro.loadResources = false;
    eng::Runtime rt(ro);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    for (const char* key : kJsonKeys) rt.prefs().SetString(key, text);

    for (int room : {1, 7, 16, 0, -3, 99}) {
        PlayerGlobalData::gameNowrRoomId() = room;
        for (int t = 0; t < 15; ++t) (void)PlayerDataMannager::GetToolsCount(static_cast<ItemType>(t));
        (void)PlayerDataMannager::GetAllToolsCount();
        (void)PlayerDataMannager::DaJiangNumber();
        (void)PlayerDataMannager::playerGameDiamonCount();
        (void)PlayerDataMannager::PlayerGameCoinForDiamon();
        (void)PlayerDataMannager::playerNowGetMapAllCount();
        (void)PlayerDataMannager::playerCollectFinishSpriteByRoomID();
        (void)PlayerDataMannager::GetBigJingData(room);
        for (int cards = 0; cards <= 5; ++cards) (void)PlayerDataMannager::NowPlayerNeedGetBingoCount(cards);
        (void)PriteSlotPlayerDataMannager::PlayerGameCoinForDiamon();
        (void)PriteSlotPlayerDataMannager::PlayerGetFirstGetGameDiamonTime();
        (void)PriteSlotPlayerDataMannager::playerGameDiamonCount();
        (void)PriteSlotPlayerDataMannager::playerNowGetMapCount();
        (void)PriteSlotPlayerDataMannager::playerJackPotCoinCount();
        (void)PriteSlotPlayerDataMannager::playerLastAskPlayerBuySpinTime();
    }
    // Writes replace what was damaged with readable JSON.
    PlayerGlobalData::gameNowrRoomId() = 1;
    PlayerDataMannager::ChangeToolsCount(ItemType::Bingo, 1, true);
    PlayerDataMannager::SetDaJiangNumber(12345);
    PriteSlotPlayerDataMannager::SetplayerGameDiamonCount(2);
    for (const char* key : {"PlayerGameToolsData", "gameDataBigJiangData", "playerGameDiamonCount"}) {
        auto back = eng::ParseJson(rt.prefs().GetString(key));
        if (!back || !back->is_object()) __builtin_trap();  // a write left a value the game cannot read
    }
    return 0;
}
