/*
 * Decides whether this install connects to the offer wall and keeps the decision in the
 * preferences. Start chooses the path: connect outright, draw from a built-in percentage, reuse a
 * stored decision, or fetch the percentage first. Decide must run before Finish, which reads the
 * stored value and connects unless it is 1.
 */
#include "monetization/TapjoyController.h"

#include <filesystem>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/WebRequest.h"
#include "engine/platform/BuildSettings.h"
#include "monetization/OfferWallSwitch.h"

namespace {
// Kept with the runtime and not in the component, so the static IsConnected sees what Connect set.
struct TapjoyState {
    bool connected = false;
};
constexpr const char* kSdkVersion = "house-1.0";
}  // namespace

void TapjoyController::LoadProperties(const nlohmann::json& props) {
    usedCut = eng::JsonBool(props, "usedCut", true);
    usedWeb = eng::JsonBool(props, "usedWeb", true);
    url = eng::JsonString(props, "url", "");
}

bool TapjoyController::IsConnected() { return eng::Runtime::Current().Statics<TapjoyState>().connected; }

void TapjoyController::Connect() {
    auto& state = runtime().Statics<TapjoyState>();
    if (state.connected) return;
    std::string sdkKey = eng::platform::BuildSetting("tapjoy_sdk_key");
    // The desktop has no offer wall to open; connecting records that this install takes part.
    state.connected = true;
    eng::Log("Tapjoy connected" + std::string(sdkKey.empty() ? " (no SDK key set)" : ""));
}

void TapjoyController::Start() {
    if (!usedCut) {
        Connect();
        return;
    }
    if (!usedWeb) {
        Decide(kDefaultPercent);
        Finish();
        return;
    }
    // A stored decision stands: no new request and no new draw, even if the percentage has changed
    // since.
    if (runtime().prefs().HasKey(key)) {
        Finish();
        return;
    }
    StartRoutine(FetchAndDecide());
}

eng::Routine TapjoyController::FetchAndDecide() {
    eng::WebRequest::Options options;
    options.maxBodyBytes = kSwitchMaxBytes;
    auto req = eng::WebRequest::Get(SwitchUrl(url), options);
    co_await req;
    // Stays 0 when the request fails. At 0 every draw from 1 up connects, and Decide stores that
    // result like any other.
    int percent = 0;
    if (req->error().empty()) percent = ParseSwitchPercent(req->text());
    else eng::Log("request error : " + req->error());
    Decide(percent);
    Finish();
}

void TapjoyController::Decide(int percent) {
    // StaysUnconnected needs r to start at 1: a draw of 0 would stay unconnected even at 0 %.
    int r = runtime().random.Range(1, 1001);
    int stay = StaysUnconnected(r, percent) ? 1 : 0;
    eng::Log("Tapjoy: " + std::to_string(percent) + " % stay unconnected; this install " +
             (stay ? "stays unconnected" : "connects"));
    runtime().prefs().SetInt(key, stay);
    runtime().prefs().Flush();
}

void TapjoyController::Finish() {
    if (runtime().prefs().GetInt(key, 0) == 1) return;
    Connect();
    eng::Log(std::string("Tapjoy Version:") + kSdkVersion);
}

std::string TapjoyController::SwitchUrl(const std::string& configured) {
    std::string address = configured.empty()
                              ? eng::platform::BuildSetting("tapjoy_switch_url", "file://config/TapjoySwitch.txt")
                              : configured;
    constexpr std::string_view kFile = "file://";
    if (address.rfind(kFile, 0) == 0 && address.size() > kFile.size() && address[kFile.size()] != '/') {
        auto path = std::filesystem::path(eng::Runtime::Current().resources().root()) / address.substr(kFile.size());
        return "file://" + path.string();
    }
    return address;
}
