/*
 * Lets the player change the head picture and tells the opener which sprite was chosen.
 * SelectHeadPic opens the popup and leaves the caller's callback on it, and Awake fills the
 * built-in list. A tap on a picture or a photo that loads then stores the new index, reports the
 * sprite and closes. The photo path runs in stages: an installed device function writes a file,
 * then the file is loaded as a sprite. closing_ is set once and turns later taps and late photo
 * loads into no-ops.
 */
#include "profile/PlayerHeadPicUICtrl.h"

#include "core/SchudleManger.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "core/WWWResouceMannager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "profile/PlayerGlobalData.h"

using eng::Node;

// Kept in the runtime's statics, not in a popup, so it outlives each chooser. Installing again
// replaces the earlier function.
void PlayerHeadPicUICtrl::InstallTakePhoto(TakePhoto takePhoto) {
    eng::Runtime::Current().Statics<Statics>().takePhoto = std::move(takePhoto);
}

void PlayerHeadPicUICtrl::SelectHeadPic(eng::Action<eng::SpritePtr> callback) {
    UIManager::instance()->OpenUI(&UIType::PlayerHeadPicUI, [callback](Node* ui) {
        if (auto* c = ui ? ui->GetComponent<PlayerHeadPicUICtrl>() : nullptr) c->onSelectHeadPic = callback;
    });
}

void PlayerHeadPicUICtrl::Awake() {
    content.Reset(Find("Content"));
    headPicList.Reset(Find("Content/HeadPicList/Viewport/Content/Content01"));
    auto wire = [&](const char* path, void (PlayerHeadPicUICtrl::*m)()) {
        Node* n = Find(path);
        if (auto* b = n ? n->GetComponent<eng::Button>() : nullptr) b->onClick.Add(eng::Action<>::Of(this, m));
    };
    wire("Content/UpLoad", &PlayerHeadPicUICtrl::OnUpLoad);
    wire("Content/CloseButton", &PlayerHeadPicUICtrl::OnClose);
    Node* list = headPicList.Get();
    if (!list) return;
    // Hidden until ShowList runs, kShowListDelay (0.2 s) after Start.
    list->SetActive(false);
    auto& res = runtime().resources();
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        Node* child = list->GetChild(i);
        // The child's position is the picture's number: the fourth child (i = 3) loads picture "3"
        // and a tap on it stores "3". Reordering the children therefore changes what a tap saves.
        std::string path = std::string(PlayerGlobalData::playerHeadPicPath) + std::to_string(i);
        // The picture sits inside the child's frame when it has one.
        Node* holder = child->Find("Image") ? child->Find("Image") : child;
        if (auto* img = holder->GetComponent<eng::Image>()) img->sprite = res.LoadSprite(path);
        if (auto* b = child->GetComponent<eng::Button>()) {
            // The button holds a weak reference, so a click that arrives after the chooser is gone
            // finds null and does nothing.
            eng::Ref<PlayerHeadPicUICtrl> self(this);
            int index = static_cast<int>(i);
            b->onClick.Add([self, index] {
                if (auto* c = self.Get()) c->OnPick(index);
            });
        }
    }
}

void PlayerHeadPicUICtrl::Start() {
    SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &PlayerHeadPicUICtrl::ShowList), kShowListDelay);
}

void PlayerHeadPicUICtrl::ShowList() {
    Node* list = headPicList.Get();
    if (!list) return;
    list->SetActive(true);
    if (Node* scroll = list->parent()) scroll->SetLocalPosition({0, 0, 0});
}

void PlayerHeadPicUICtrl::OnPick(int index) {
    if (closing_) return;
    // Stored before the callback runs, so a listener that reads the profile already sees the new
    // choice.
    PlayerGlobalData::SetplayerUseHeadPicIndex(std::to_string(index));
    auto sprite = runtime().resources().LoadSprite(std::string(PlayerGlobalData::playerHeadPicPath) + std::to_string(index));
    if (onSelectHeadPic) onSelectHeadPic(sprite);
    OnClose();
}

void PlayerHeadPicUICtrl::OnUpLoad() {
    auto& take = eng::Runtime::Current().Statics<Statics>().takePhoto;
    if (!take) {
        eng::Log("head picture: no photo source on this device");
        return;
    }
    std::string file = PlayerGlobalData::privateDataFolder() + "/" + PlayerGlobalData::headPicTempImageName;
    take(kPhotoType, file, eng::Action<>::Of(this, &PlayerHeadPicUICtrl::OnPhotoWritten));
}

void PlayerHeadPicUICtrl::OnPhotoWritten() {
    // Must name the same file that OnUpLoad asked the device to write.
    std::string url = "file://" + PlayerGlobalData::privateDataFolder() + "/" + PlayerGlobalData::headPicTempImageName;
    eng::Ref<PlayerHeadPicUICtrl> self(this);
    WWWResouceMannager::instance()->LoadSprite(url, [self](eng::SpritePtr picture) {
        PlayerHeadPicUICtrl* c = self.Get();
        if (!picture || !c || c->closing_) return;  // the chooser stays open; the old picture stays
        // "-1" is stored only once the photo has loaded, so a failed load keeps the previous
        // index.
        PlayerGlobalData::SetplayerUseHeadPicIndex("-1");
        if (c->onSelectHeadPic) c->onSelectHeadPic(picture);
        c->OnClose();
    });
}

void PlayerHeadPicUICtrl::OnClose() {
    if (closing_) return;
    closing_ = true;
    UIManager::instance()->CloseUIAnim(&UIType::PlayerHeadPicUI, true);
}
