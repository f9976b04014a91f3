/*
 * Opens popups through the screen manager and carries the player's single answer back to the
 * caller. Open requests the copy and fills in its callback, type and texts; Awake finds the parts
 * by child name and starts the grow-in; Start shows the buttons that fit the type. A press goes
 * through Answer, which runs the callback and then CloseBox, where a scheduled step removes the
 * box once the shrink has had its time.
 */
#include "core/MessageBoxCtrl.h"

#include "core/SchudleManger.h"
#include "core/UIManager.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

const GameAsset MessageBoxType::SlotQuit("messageBox", "Prefabs/Common/MessageBox/MessageBoxSlotQuit");
const GameAsset MessageBoxType::BingoTip("messageBox", "Prefabs/Common/MessageBox/MessageBoxBingoTip");

void MessageBoxCtrl::OpenMessageBox(const GameAsset* boxType, const std::string& title, const std::string& content,
                                    eng::Action<bool> callback, bool reSetContent) {
    Open(boxType, title, content, std::move(callback), reSetContent, 2);
}

void MessageBoxCtrl::OpenQueryBox(const GameAsset* boxType, const std::string& title, const std::string& content,
                                  eng::Action<bool> callback, bool reSetContent) {
    Open(boxType, title, content, std::move(callback), reSetContent, 1);
}

void MessageBoxCtrl::Open(const GameAsset* boxType, const std::string& title, const std::string& content,
                          eng::Action<bool> callback, bool reSetContent, int type) {
    if (!boxType) return;
    const GameAsset* asset = boxType;
    // A box of this kind still shrinking away is finished now, so the new one is a fresh copy rather
    // than the closing one (which would ignore presses and be closed under the player's eyes).
    if (eng::Node* old = UIManager::instance()->GetUI(asset))
        if (auto* oldBox = old->GetComponent<MessageBoxCtrl>(); oldBox && oldBox->answered())
            UIManager::instance()->Close(asset, true);
    UIManager::instance()->OpenUI(
        asset,
        [](eng::Node& n) {
            // A template that already carries the component keeps it; otherwise it is added here,
            // so the step below finds one.
            if (!n.GetComponent<MessageBoxCtrl>()) n.AddComponent<MessageBoxCtrl>();
        },
        eng::Action<eng::Node*>([=](eng::Node* n) {
            auto* box = n ? n->GetComponent<MessageBoxCtrl>() : nullptr;
            if (!box) return;
            // The lambda holds copies of the texts and callback but only the pointer to the asset,
            // which therefore has to outlive the box. Start picks the buttons from type, so type
            // must be set before Start runs; otherwise the default 1 would show Yes and No.
            box->callback = callback;
            box->type = type;
            box->boxType = asset;
            // When false, the template's own texts stay.
            if (reSetContent) box->SetContent(title, content);
        }));
}

void MessageBoxCtrl::SetContent(const std::string& t, const std::string& c) {
    if (auto* x = title.Get()) x->text = t;
    if (auto* x = content.Get()) x->text = c;
}

void MessageBoxCtrl::Awake() {
    objContent.Reset(Find("Content"));
    if (eng::Node* box = objContent.Get()) {
        if (eng::Node* n = box->Find("Content")) content.Reset(n->GetComponent<eng::Text>());
        if (eng::Node* n = box->Find("Tile")) title.Reset(n->GetComponent<eng::Text>());
        yesButton.Reset(box->Find("Yes"));
        noButton.Reset(box->Find("No"));
        okButton.Reset(box->Find("Ok"));
    }
    auto wire = [](eng::Node* n, eng::Action<> a) {
        if (auto* b = n ? n->GetComponent<eng::Button>() : nullptr) b->onClick.Add(a);
    };
    wire(yesButton.Get(), eng::Action<>::Of(this, &MessageBoxCtrl::OnClickYes));
    wire(noButton.Get(), eng::Action<>::Of(this, &MessageBoxCtrl::OnClickNo));
    wire(okButton.Get(), eng::Action<>::Of(this, &MessageBoxCtrl::OnClickOk));
    if (eng::Node* box = objContent.Get()) {
        box->rect.scale = {0, 0};
        eng::Tween::Scale(box, 1.f, kAnimTime);
    }
}

void MessageBoxCtrl::Start() {
    if (auto* n = yesButton.Get()) n->SetActive(type == 1);
    if (auto* n = noButton.Get()) n->SetActive(type == 1);
    if (auto* n = okButton.Get()) n->SetActive(type == 2);
}

void MessageBoxCtrl::OnClickYes() { Answer(true); }
void MessageBoxCtrl::OnClickNo() { Answer(false); }
void MessageBoxCtrl::OnClickOk() { Answer(true); }

void MessageBoxCtrl::Answer(bool value) {
    // A box answers once: a second tap during the shrink would call back again (a listener added twice,
    // a reward paid twice) and schedule a second close.
    if (answered_) return;
    answered_ = true;
    // answered_ is already set here, so a callback that opens the same kind of box makes Open
    // close this one at once and ask for a new one.
    if (callback) callback(value);
    CloseBox();
}

void MessageBoxCtrl::CloseBox() {
    if (eng::Node* box = objContent.Get()) {
        // A press at 0.1 s lands while the box is still growing; without the kill, that tween
        // could go on pulling the scale towards 1.
        eng::Tween::Kill(box);
        eng::Tween::Scale(box, 0.f, kAnimTime);
    }
    const GameAsset* asset = boxType;
    eng::Ref<eng::Node> self(node());
    SchudleManger::instance()->MustExecuteSchudle(eng::Action<>([asset, self] {
                                                      auto* ui = UIManager::instance();
                                                      // By now the asset may belong to a newer box;
                                                      // comparing nodes keeps that one open, and this box
                                                      // is then destroyed directly if it still exists.
                                                      if (asset && ui->GetUI(asset) == self.Get())
                                                          ui->Close(asset, true);
                                                      else if (eng::Node* n = self.Get())
                                                          eng::Destroy(n);  // not opened by the screen manager
                                                  }),
                                                  kAnimTime);
}
