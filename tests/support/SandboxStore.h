#pragma once
#include <string>
#include <vector>

#include "app/PlatformServices.h"
#include "engine/Runtime.h"
#include "monetization/VesperInAppPurchManager.h"

namespace test {
// The desktop's sandbox store on a test's runtime, giving `answer` to every purchase (on a later frame),
// with the purchase facade started on it as the lobby starts it. Links open nowhere.
inline void InstallSandboxStore(eng::Runtime& rt, const std::string& answer = "approve") {
    GameApp::PlatformOptions store;
    store.store = answer;
    store.device.opener = [](const std::vector<std::string>&) { return true; };
    GameApp::InstallPlatformServices(rt, store);
    VesperInAppPurchManager::instance()->Init();
}
}  // namespace test
