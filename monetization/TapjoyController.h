#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

// Connects the offer wall, or leaves it unconnected for a share of installs decided once from a remote
// percentage (the game's one web request).
class TapjoyController : public eng::Component {
public:
    static constexpr const char* key = "IsActiveTapjoyAdSdk";
    static constexpr int kDefaultPercent = 70;

    bool usedCut = true;
    bool usedWeb = true;
    std::string url;  // empty: the build setting

    void LoadProperties(const nlohmann::json& props) override;
    void Start() override;

    // Decides with percentage P and stores the answer (1: stay unconnected) at once.
    void Decide(int percent);
    // The switch address; a relative "file://" address names a file under the game's assets.
    static std::string SwitchUrl(const std::string& configured);

    static bool IsConnected();

private:
    eng::Routine FetchAndDecide();
    void Finish();
    void Connect();
};
