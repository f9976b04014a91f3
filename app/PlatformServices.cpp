/*
 * Puts the device class and the sandbox store on one native bridge, each under its Java class
 * name, then installs that bridge on the runtime.
 */
#include "app/PlatformServices.h"

#include "bridge/DesktopNativeBridge.h"
#include "bridge/SDKManager.h"
#include "core/StartMain.h"
#include "engine/Log.h"
#include "monetization/AdsSuperManager.h"
#include "monetization/GoogleInAppPurchManager.h"
#include "monetization/SandboxBillingChannel.h"

namespace GameApp {
DesktopDevice* InstallPlatformServices(eng::Runtime& rt, PlatformOptions options) {
    eng::Runtime::Scope scope(rt);
    auto bridge = std::make_shared<DesktopNativeBridge>();
    auto device = std::make_shared<DesktopDevice>(*bridge, std::move(options.device));
    bridge->AddClass(SDKManager::kJavaClass, device);
    auto mode = SandboxBillingChannel::ParseMode(options.store);
    // A mistyped answer is logged and falls back to Ask, not to the default "approve".
    if (!mode) {
        eng::Log("store: unknown answer '" + options.store + "'; the sandbox store asks the player");
        mode = SandboxBillingChannel::Mode::Ask;
    }
    bridge->AddClass(GoogleInAppPurchManager::kJavaClass, std::make_shared<SandboxBillingChannel>(*bridge, *mode));
    InstallDesktopBridge(rt, bridge);
    // A non-owning pointer, good only while the bridge keeps its share.
    return device.get();
}
}  // namespace GameApp
