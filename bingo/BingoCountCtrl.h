#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

// A number drawn with digit pictures: the digits of "Prefabs" copied under "EffectAim". The ten digit
// pictures come from the template ("digits": ten picture paths; a missing one leaves the drawn digit).
class BingoCountCtrl : public eng::Component {
public:
    std::array<std::string, 10> spBingo;
    eng::Ref<eng::Node> gridParent;
    eng::Ref<eng::Node> imagePrefab;

    void Awake() override;
    void LoadProperties(const nlohmann::json& props) override;
    std::vector<std::string> RequiredChildPaths() const override { return {"EffectAim", "Prefabs"}; }
    void ShowBingoNum(int num);
};
