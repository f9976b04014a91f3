#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

// The first lobby: the game's name and the player's coins, read from the profile every frame so that
// any payout shows at once. The full lobby replaces it.
class DatingPreviewCtrl : public eng::Component {
public:
    void Awake() override;
    void Update() override;
    std::vector<std::string> RequiredChildPaths() const override { return {"Content/Coins/Count"}; }

private:
    eng::Ref<eng::Text> coins_;
    int shown_ = -1;
};
