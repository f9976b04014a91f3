// A game process for the purchase kill test: it keeps buying 3,000 coins through the sandbox store, the
// screen's callback granting them as the shop does, until it is killed. "check" starts the game once,
// lets the restore path run and prints what the save holds.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/PlatformServices.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "monetization/VesperInAppPurchManager.h"
#include "profile/PlayerGlobalData.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR buy|check\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    bool buy = std::strcmp(argv[2], "buy") == 0;
    eng::Runtime::Options o;
    o.prefsPath = dir + "/prefs.sqlite";
    o.loadResources = false;
    o.manualWallClock = true;
    eng::Runtime rt(o);
    rt.echoLog = false;
    eng::Runtime::Scope scope(rt);
    GameApp::PlatformOptions platform;
    platform.store = "approve";
    platform.device.opener = [](const std::vector<std::string>&) { return false; };
    GameApp::InstallPlatformServices(rt, platform);

    auto* shop = VesperInAppPurchManager::instance();
    shop->Init();  // the lobby's start: orders paid and not granted are reported again
    const double frame = 1.0 / 30;
    if (!buy) {
        for (int i = 0; i < 5; ++i) rt.Tick(frame);
        int paid = 0, granted = 0, acknowledged = 0;
        for (auto& order : rt.prefs().Orders()) {
            paid += order.state == "paid";
            granted += order.state == "granted";
            acknowledged += order.state == "acknowledged";
        }
        std::printf("coins %d orders %zu paid %d granted %d acknowledged %d\n", PlayerGlobalData::PlayerCoinCount(),
                    rt.prefs().Orders().size(), paid, granted, acknowledged);
        return 0;
    }
    rt.Tick(frame);
    std::printf("ready\n");
    std::fflush(stdout);
    bool waiting = false;
    for (int i = 0; i < 1000000; ++i) {
        if (!waiting) {
            waiting = true;
            shop->Purch(VesperInAppPurchManager::myGoods[4], [&waiting](bool, std::string) {
                PlayerGlobalData::SetPlayerCoinCount(PlayerGlobalData::PlayerCoinCount() + 3000);
                waiting = false;
            });
        }
        rt.Tick(frame);
    }
    return 0;
}
