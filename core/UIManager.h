#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GameAsset.h"
#include "core/SingleObject.h"
#include "engine/Action.h"
#include "engine/JsonFwd.h"
#include "engine/Ref.h"

// One open (or cached) screen.
struct UIItem {
    std::string budleName;
    std::string prefabName;
    eng::Action<eng::Node*> callBack;
    std::function<void(eng::Node&)> type;  // makes sure the copy carries a component, if set
    eng::Ref<eng::Node> uiObj;
    eng::Ref<eng::Node> parent;
    bool leaving = false;  // fading out before its controller closes it (MarkLeaving)
};

// Opens screens from their templates under the canvas root, one live copy per descriptor, brings them
// to the front, hands the live copy to the opener, and closes them at once or after the 0.2 s close.
class UIManager : public SingleObject<UIManager> {
public:
    static constexpr const char* kLobbyPath = "prefabs/common/dating";
    static constexpr float kCloseAnimTime = 0.2f;

    static eng::Node* UIRoot();

    void OpenUI(const GameAsset* asset, std::function<void(eng::Node&)> type = nullptr,
                eng::Action<eng::Node*> callback = nullptr, eng::Node* parent = nullptr);
    void OpenUI(const GameAsset* asset, eng::Action<eng::Node*> callback) { OpenUI(asset, nullptr, callback); }
    void Close(const GameAsset* asset, bool isDestroy = true, bool isDestroyAb = false);
    void CloseUIAnim(const GameAsset* asset, bool isDestroy = true);
    // The animated close itself; controllers may start it on the manager directly.
    eng::Routine CloseUI(GameAsset asset, bool isDestroy = true);
    void CloseAll(bool isDestroy = true, bool isDestroyAb = true);
    // The open screen is on its way out: it fades while its controller waits to close it. Opening it again
    // meanwhile ends it at once and builds a fresh copy; showing the fading one again would hand the
    // opener a screen that is about to close itself. (A screen in the 0.2 s animated close is brought back
    // as it is, and still closes when its 0.2 s are over.)
    void MarkLeaving(eng::Node* screen);
    void LoadPrefab(const std::string& abName, const std::string& assetName,
                    const std::function<void(const std::vector<std::shared_ptr<const eng::Json>>&)>& func);
    void ShowUI(UIItem& item);

    // The live copy of a screen, or null.
    eng::Node* GetUI(const GameAsset* asset) const;
    bool IsOpen(const GameAsset* asset) const { return GetUI(asset) != nullptr; }
    // The screen is open and nothing shown lies over it: only the front screen answers the back key.
    bool IsFrontUI(const GameAsset* asset) const;
    std::size_t OpenCount() const { return m_allUIItem.size(); }

private:
    struct Statics {
        eng::Ref<eng::Node> m_UIRoot;
    };
    std::unordered_map<std::string, std::shared_ptr<UIItem>> m_allUIItem;
    std::unordered_map<std::string, std::shared_ptr<const eng::Json>> keepGO;
};
