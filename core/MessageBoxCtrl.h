#pragma once
#include <string>

#include "core/GameAsset.h"
#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

// The two box templates.
struct MessageBoxType {
    static const GameAsset SlotQuit;
    static const GameAsset BingoTip;
};

// A popup with a title and a body and either Yes/No (a query box, type 1) or Ok (a message box, type 2).
// It grows in over 0.3 s, answers once through its callback (Yes and Ok true, No false), shrinks away
// over 0.3 s and is destroyed then.
//   MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, "Tip", "Daub the numbers!", done, true);
class MessageBoxCtrl : public eng::Component {
public:
    static constexpr float kAnimTime = 0.3f;

    eng::Ref<eng::Node> objContent;
    eng::Ref<eng::Text> content;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Node> yesButton, noButton, okButton;
    int type = 1;
    eng::Action<bool> callback;
    const GameAsset* boxType = nullptr;

    static void OpenMessageBox(const GameAsset* boxType, const std::string& title, const std::string& content,
                               eng::Action<bool> callback, bool reSetContent);
    static void OpenQueryBox(const GameAsset* boxType, const std::string& title, const std::string& content,
                             eng::Action<bool> callback, bool reSetContent);
    void SetContent(const std::string& title, const std::string& content);

    void OnClickYes();
    void OnClickNo();
    void OnClickOk();
    // Whether a button has been pressed (the box is closing).
    bool answered() const { return answered_; }

    void Awake() override;
    void Start() override;
    std::vector<std::string> RequiredChildPaths() const override {
        return {"Content", "Content/Content", "Content/Tile", "Content/Yes", "Content/No", "Content/Ok"};
    }

private:
    static void Open(const GameAsset* boxType, const std::string& title, const std::string& content,
                     eng::Action<bool> callback, bool reSetContent, int type);
    void Answer(bool value);
    void CloseBox();
    bool answered_ = false;
};
