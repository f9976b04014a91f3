/*
 * Builds live node trees, either from JSON templates or by copying an existing tree. Both entry
 * points follow the same sequence: suspend Awake on the current runtime, create the top node under
 * the parent or as a scene root, fill it in depth first, set its active flag, then hand it to
 * ResumeAwake. Templates reach component factories through the registry kept in the runtime's
 * statics, while copies ask each component to clone itself. Malformed or unknown template entries
 * are skipped, so the rest of the tree is still built.
 */
#include "engine/Template.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"

namespace eng {

ComponentRegistry::ComponentRegistry() { RegisterUiParts(*this); }

Component* ComponentRegistry::Create(const std::string& name, Node& node, const Json& props) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        Log("template: unknown component '" + name + "' on node " + node.name + "; skipped");
        return nullptr;
    }
    return it->second(node, props);
}

namespace {
// Takes both numbers or neither: [5, "x"] yields def, not a 5 with a default y. Elements past the
// second are ignored.
Vec2 ReadVec2(const Json& j, const char* key, Vec2 def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The order is fixed: layout, parts, listed components, then children, so a node's own components
// exist before any of its descendants.
void Build(const Json& j, Node& node, const ComponentRegistry& reg, int depth) {
    if (j.contains("rect") && j["rect"].is_object()) LoadRect(node.rect, j["rect"]);
    // Parts are created in registration order, whatever order the template writes them in.
    for (auto& key : reg.partKeys()) {
        auto it = j.find(key);
        if (it != j.end() && it->is_object()) reg.Create(key, node, *it);
    }
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
        for (auto& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            // The factory gets the whole entry as its properties, "type" included.
            reg.Create(c["type"].get<std::string>(), node, c);
        }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        // The top node has depth 0, so a node at depth 49 keeps its own components but loses its
        // children.
        if (depth > 48) {
            Log("template: node " + node.name + " nests too deep; children skipped");
            return;
        }
        for (auto& c : *it) {
            if (!c.is_object()) continue;
            Node* child = node.CreateChild(JsonString(c, "name", "Node"));
            Build(c, *child, reg, depth + 1);
            if (!JsonBool(c, "active", true)) child->SetActive(false);
        }
    }
}
}  // namespace

// A missing or malformed vector member falls back to the rect's current value, so a template need
// only name what it changes.
void LoadRect(RectTransform& r, const Json& j) {
    // Layout numbers are held to what a screen can use: a few canvases of room for positions and sizes,
    // and scales and anchors within reason, so no file can push the renderer past its integers.
    auto held = [](Vec2 v, float limit, const char* what) {
        return Vec2{HoldTo(v.x, -limit, limit, what), HoldTo(v.y, -limit, limit, what)};
    };
    r.anchorMin = held(ReadVec2(j, "anchorMin", r.anchorMin), 100, "anchorMin");
    r.anchorMax = held(ReadVec2(j, "anchorMax", r.anchorMax), 100, "anchorMax");
    r.pivot = held(ReadVec2(j, "pivot", r.pivot), 100, "pivot");
    r.anchoredPosition = held(ReadVec2(j, "pos", r.anchoredPosition), kMaxLayoutUnits, "pos");
    r.sizeDelta = held(ReadVec2(j, "size", r.sizeDelta), kMaxLayoutUnits, "size");
    r.scale = held(ReadVec2(j, "scale", r.scale), kMaxLayoutScale, "scale");
    r.rotation = HoldTo(static_cast<float>(JsonNumber(j, "rotation", r.rotation)), -36000, 36000, "rotation");
}

Node* Instantiate(const Json& tmpl, Node* parent) {
    // Leaves before SuspendAwake, which keeps the suspend count balanced.
    if (!tmpl.is_object()) return nullptr;
    Runtime& rt = Runtime::Current();
    const auto& reg = rt.Statics<ComponentRegistry>();
    rt.SuspendAwake();
    std::string name = JsonString(tmpl, "name", "Node");
    Node* top = parent ? parent->CreateChild(name) : rt.CreateRoot(name);
    // Built inactive so that nothing awakes half-made; activation below runs Awake parent-first.
    Build(tmpl, *top, reg, 0);
    bool active = JsonBool(tmpl, "active", true);
    top->SetActive(active);
    rt.ResumeAwake(top);
    return top;
}
Node* Clone(const Node& original, Node* parent) {
    Runtime& rt = Runtime::Current();
    rt.SuspendAwake();
    Node* top = parent ? parent->CreateChild(original.name) : rt.CreateRoot(original.name);
    bool leftOut = false;
    std::function<void(const Node&, Node&)> copyInto = [&](const Node& from, Node& to) {
        to.rect = from.rect;
        for (const auto& c : from.components()) {
            if (c->IsDestroyed()) continue;
            // A null clone marks a component that cannot be copied; the single flag covers the
            // whole subtree, giving one log line however many are left out.
            if (auto copy = c->Clone())
                to.Attach(std::move(copy));
            else
                leftOut = true;
        }
        for (const auto& child : from.children()) {
            if (child->IsDestroyed()) continue;
            Node* c = to.CreateChild(child->name);
            copyInto(*child, *c);
            if (!child->activeSelf()) c->SetActive(false);
        }
    };
    copyInto(original, *top);
    top->SetActive(original.activeSelf());
    if (leftOut) Log("copy: " + original.name + " carries components that cannot be copied; they were left out");
    rt.ResumeAwake(top);
    return top;
}
}  // namespace eng
