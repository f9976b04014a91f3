#pragma once
#include <memory>
#include <string>

#include "bridge/DesktopDevice.h"
#include "engine/Runtime.h"

class DesktopNativeBridge;

// The desktop's stand-ins for the phone's services: the native bridge with the device class and the
// sandbox billing channel, and the start-up hook that brings up the ads.
namespace GameApp {
struct PlatformOptions {
    std::string store = "approve";  // the sandbox store's answer: "approve", "decline" or "ask"
    DesktopDevice::Options device;
};
// Installs the services on rt; the device class is returned for the window's dropped files.
DesktopDevice* InstallPlatformServices(eng::Runtime& rt, PlatformOptions options);
}  // namespace GameApp
