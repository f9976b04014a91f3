// Feeds arbitrary bytes to the level table reader as the game loads it (a file in the assets folder),
// then reads every room through both stores the way the lobby, the bet screen and the round do.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bingo/PlayerDataMannager.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"

namespace {
std::filesystem::path AssetsFolder() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("dabbly-fuzz-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "GameData");
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto root = AssetsFolder();
    {
        std::ofstream out(root / "GameData" / "GameLevelData.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Runtime::Options ro;
    ro.prefsPath = "";
    ro.assetsRoot = root.string();
    ro.manualWallClock = true;
    eng::Runtime rt(ro);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    for (int level = -1; level <= PlayerGlobalData::allPassLength + 1; ++level) {
        (void)PlayerGlobalData::GetLevelDataBylevel(level);
        (void)PlayerGlobalData::GetUnlockLevel(level);
        (void)PlayerGlobalData::GetPayOutTypeByLevel(level);
        (void)PlayerDataMannager::GetGameDataByGameLevel(level);
        (void)PlayerDataMannager::GetRoomData(level);
        PlayerGlobalData::gameNowrRoomId() = level;
        (void)PlayerDataMannager::titlePath();
        for (int bet : PlayerDataMannager::yaZhuLevel()) (void)PlayerDataMannager::GetYaZhulevelIndex(bet);
        (void)PlayerDataMannager::xiaochuBingoMapNowLevel();
        (void)PlayerDataMannager::xiaochuComplishSpriteReward();
        (void)PlayerDataMannager::DaJiangNumber();
        (void)PlayerDataMannager::bigJiangAddPerSecode();
    }
    return 0;
}
