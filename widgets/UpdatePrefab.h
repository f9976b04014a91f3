#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Json.h"

// A placeholder that puts a copy of a template in its own place (parent, position, turn and place
// among its siblings) and then removes itself. Templates give the template's path ("prefab").
class UpdatePrefab : public eng::Component {
public:
    std::string prefabe;
    void Start() override;
    void LoadProperties(const eng::Json& props) override { prefabe = eng::JsonString(props, "prefab", prefabe); }
};
