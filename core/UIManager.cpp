/*
 * Keeps a table of screens by descriptor key and takes each from template to live node and away
 * again. OpenUI reuses the live copy or instantiates a new one under the given parent or the UI
 * root, and both ways end in ShowUI. The close methods either destroy the node and drop its entry,
 * or hide the node and leave the entry for the next OpenUI. A node can be destroyed by other code
 * while its entry remains, so the methods test the reference before they use it.
 */
#include "core/UIManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"

using eng::Node;

// The root is remembered per runtime. A remembered node that is gone counts as not found, and the
// lookup starts again from the canvas.
Node* UIManager::UIRoot() {
    eng::Runtime& rt = eng::Runtime::Current();
    auto& st = rt.Statics<Statics>();
    if (Node* root = st.m_UIRoot.Get()) return root;
    Node* canvas = rt.FindRoot("Canvas");
    if (!canvas) {
        // Only a bare runtime (a test, a tool) lacks the start scene; screens still need a home.
        canvas = rt.CreateRoot("Canvas");
        canvas->rect.sizeDelta = {eng::kCanvasWidth, eng::kCanvasHeight};
    }
    Node* root = canvas->Find("UIRoot");
    if (!root) {
        root = canvas->CreateChild("UIRoot");
        root->rect.anchorMin = {0, 0};
        root->rect.anchorMax = {1, 1};
        root->rect.sizeDelta = {0, 0};
    }
    st.m_UIRoot.Reset(root);
    return root;
}

void UIManager::OpenUI(const GameAsset* asset, std::function<void(Node&)> type, eng::Action<Node*> callback,
                       Node* parent) {
    if (!asset) return;
    const std::string key = asset->Key();
    std::shared_ptr<UIItem> item;
    if (auto it = m_allUIItem.find(key); it != m_allUIItem.end() && it->second->leaving) {
        // Going anyway: it goes now, and the opener gets a new one.
        Node* old = it->second->uiObj.Get();
        // The entry must go before the lookup below, which then misses and makes a new item with
        // leaving back at false.
        m_allUIItem.erase(it);
        eng::Destroy(old);
    }
    if (auto it = m_allUIItem.find(key); it != m_allUIItem.end()) {
        item = it->second;
        if (!item->uiObj) {
            // The local item still owns the entry's data, so its names survive the erase; it
            // returns to the table once a new node exists.
            m_allUIItem.erase(it);  // destroyed behind our back: rebuild it below
        } else {
            item->uiObj->SetActive(true);
        }
    } else {
        item = std::make_shared<UIItem>();
        item->budleName = asset->assetName();
        item->prefabName = asset->prefabName();
    }
    item->type = std::move(type);
    item->callBack = callback;
    // The parent matters only when a copy is built. A live copy that is reused stays under the
    // node it already has.
    item->parent.Reset(parent);
    if (item->uiObj) {
        ShowUI(*item);
        return;
    }

    std::shared_ptr<const eng::Json> tmpl;
    if (auto kept = keepGO.find(item->prefabName); kept != keepGO.end()) {
        tmpl = kept->second;
    } else {
        // LoadPrefab calls back before it returns, so capturing tmpl by reference works and tmpl
        // can be read right after.
        LoadPrefab(item->budleName, item->prefabName, [&](const std::vector<std::shared_ptr<const eng::Json>>& r) {
            if (!r.empty()) tmpl = r.front();
        });
        // Only the template named kLobbyPath is kept here; the others are asked from the resources
        // again at each build.
        if (tmpl && item->prefabName == kLobbyPath) keepGO[item->prefabName] = tmpl;
    }
    if (!tmpl) return;  // no such screen: nothing shown, nothing reported

    if (auto it = m_allUIItem.find(key); it != m_allUIItem.end() && it->second->uiObj) {
        item = it->second;
    } else {
        Node* home = item->parent ? item->parent.Get() : UIRoot();
        Node* copy = eng::Instantiate(*tmpl, home);
        if (!copy) return;
        item->uiObj.Reset(copy);
        // Entered before ShowUI, so that the opener's callback already finds the screen through
        // GetUI. A failed instantiation above leaves no entry.
        m_allUIItem[key] = item;
    }
    ShowUI(*item);
}

// Raises the node over its siblings, then runs type before the callback, so the callback can count
// on the component that type makes sure of.
void UIManager::ShowUI(UIItem& item) {
    Node* obj = item.uiObj.Get();
    if (!obj) return;
    obj->SetAsLastSibling();
    if (item.type) item.type(*obj);
    // Copy first: the callback may open or close screens and so change the table.
    auto cb = item.callBack;
    if (cb) cb(obj);
}

void UIManager::LoadPrefab(const std::string&, const std::string& assetName,
                           const std::function<void(const std::vector<std::shared_ptr<const eng::Json>>&)>& func) {
    std::vector<std::shared_ptr<const eng::Json>> found;
    if (auto t = runtime().resources().LoadTemplate(assetName)) found.push_back(std::move(t));
    if (func) func(found);
}

void UIManager::Close(const GameAsset* asset, bool isDestroy, bool) {
    if (!asset) return;
    auto it = m_allUIItem.find(asset->Key());
    if (it == m_allUIItem.end()) return;
    if (isDestroy) {
        // This copy of the pointer keeps the item alive past the erase, which would otherwise free
        // it before its node is destroyed.
        auto item = it->second;
        m_allUIItem.erase(it);
        eng::Destroy(item->uiObj.Get());
    } else if (Node* obj = it->second->uiObj.Get()) {
        // A hidden screen keeps its entry: GetUI still returns it, IsOpen stays true and OpenCount
        // still counts it.
        obj->SetActive(false);
    }
}

void UIManager::CloseUIAnim(const GameAsset* asset, bool isDestroy) {
    if (asset) StartRoutine(CloseUI(*asset, isDestroy));
}

// Takes the descriptor by value because the routine goes on after the caller has returned. The
// item is held by shared pointer across the wait for the same reason.
eng::Routine UIManager::CloseUI(GameAsset asset, bool isDestroy) {
    const std::string key = asset.Key();
    auto it = m_allUIItem.find(key);
    if (it == m_allUIItem.end()) co_return;
    std::shared_ptr<UIItem> item = it->second;
    if (Node* obj = item->uiObj.Get()) {
        // Only an animator on the first child that is in its "Open" state gets the close
        // animation. Other screens just stay up for the same wait.
        if (Node* first = obj->GetChild(0))
            if (auto* anim = first->GetComponent<eng::Animator>())
                if (anim->CurrentStateName() == "Open") anim->Play("Close");
    }
    co_await eng::Wait(kCloseAnimTime);
    if (isDestroy) {
        eng::Destroy(item->uiObj.Get());
        // During the wait the screen may have been closed and opened again under the same key.
        // Comparing the items leaves such a newer entry in the table.
        if (auto now = m_allUIItem.find(key); now != m_allUIItem.end() && now->second == item) m_allUIItem.erase(now);
    } else if (Node* obj = item->uiObj.Get()) {
        obj->SetActive(false);
    }
}

void UIManager::CloseAll(bool isDestroy, bool isDestroyAb) {
    // Walks a copy, so a change to the table during the loop cannot invalidate the iteration.
    auto items = m_allUIItem;
    for (auto& [key, item] : items) {
        if (!item->uiObj) continue;
        if (isDestroy)
            eng::Destroy(item->uiObj.Get());
        else
            item->uiObj->SetActive(false);
    }
    if (isDestroy) m_allUIItem.clear();
    // Templates are plain data here; dropping what nothing refers to is all "unloading" means.
    if (isDestroy && isDestroyAb) {
        for (auto it = keepGO.begin(); it != keepGO.end();)
            it = it->second.use_count() <= 1 && it->first != kLobbyPath ? keepGO.erase(it) : std::next(it);
    }
}

// Finds the entry by its node, not by descriptor. The mark only changes what the next OpenUI does;
// the node itself is left alone.
void UIManager::MarkLeaving(Node* screen) {
    if (!screen) return;
    for (auto& [key, item] : m_allUIItem)
        if (item->uiObj.Get() == screen) item->leaving = true;
}

Node* UIManager::GetUI(const GameAsset* asset) const {
    if (!asset) return nullptr;
    auto it = m_allUIItem.find(asset->Key());
    return it == m_allUIItem.end() ? nullptr : it->second->uiObj.Get();
}

// Walks the siblings from the last, which is where ShowUI puts a screen, and lets the first active
// screen decide. With children A, B and a mask holder, the holder is skipped and B is in front;
// once B is hidden, A is.
bool UIManager::IsFrontUI(const GameAsset* asset) const {
    Node* ui = GetUI(asset);
    if (!ui || !ui->activeInHierarchy()) return false;
    Node* home = ui->parent();
    if (!home) return true;
    // Only screens count: managers keep their own nodes under the canvas too (the ads mask's holder).
    auto isScreen = [&](const Node* n) {
        for (auto& [key, item] : m_allUIItem)
            if (item->uiObj.Get() == n) return true;
        return false;
    };
    const auto& siblings = home->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if ((*it)->IsDestroyed() || !(*it)->activeSelf() || !isScreen(it->get())) continue;
        return it->get() == ui;
    }
    return false;
}
