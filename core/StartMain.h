#pragma once
#include <functional>

#include "engine/Component.h"

// The start component of the start scene: runs the start-up sequence once.
class StartMain : public eng::Component {
public:
    bool clearData = false;  // erase the whole preference store at every start
    void LoadProperties(const nlohmann::json& props) override;
    void Start() override;

    // The ad orchestrator lives above this layer; the app installs how the start-up brings it up.
    static void SetAdsInit(std::function<void()> init);

private:
    struct Statics {
        std::function<void()> adsInit;
    };
};
