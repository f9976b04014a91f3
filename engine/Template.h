#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/JsonFwd.h"
#include "engine/Node.h"

namespace eng {
class Runtime;

// Maps the names used in templates to component factories: the UI parts by their template key
// ("image", "text", ...) and controllers by class name (entries of "components").
class ComponentRegistry {
public:
    using Factory = std::function<Component*(Node&, const Json& props)>;
    ComponentRegistry();  // registers the engine's UI parts
    template <class T>
    void Register(const std::string& name) {
        factories_[name] = [](Node& n, const Json& props) -> Component* {
            auto* c = n.AddComponent<T>();
            c->LoadProperties(props);
            return c;
        };
    }
    void RegisterFactory(const std::string& name, Factory f) { factories_[name] = std::move(f); }
    // Part keys are the node members that name a UI part ("image", "text", ...).
    void RegisterPart(const std::string& key, Factory f) {
        parts_.push_back(key);
        factories_[key] = std::move(f);
    }
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    const std::vector<std::string>& partKeys() const { return parts_; }
    Component* Create(const std::string& name, Node& node, const Json& props) const;

private:
    std::unordered_map<std::string, Factory> factories_;
    std::vector<std::string> parts_;
};

// The largest position or size (reference units) and scale a template may give a node.
inline constexpr float kMaxLayoutUnits = 20000, kMaxLayoutScale = 100;

// Reads a node's layout members ("rect": anchorMin, anchorMax, pivot, pos, size, scale, rotation).
void LoadRect(RectTransform& rect, const Json& j);

// Builds the template's tree under parent (null: a new scene root) and returns its top node.
// Awake runs parent-first once the whole tree exists; Start follows one frame later.
// A template that is not an object gives nothing.
Node* Instantiate(const Json& tmpl, Node* parent);

// Copies a live node and its subtree under parent (null: a new scene root): names, layout, visibility and
// every component that can be copied (the UI parts that are plain settings); others are left out and
// logged once per copy. Awake runs parent-first on the finished copy, as for a template.
Node* Clone(const Node& original, Node* parent);

// Registers the engine's UI parts; defined with them in engine/ui.
void RegisterUiParts(ComponentRegistry& registry);
}  // namespace eng
