#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The head picture chooser: a built-in picture, or a photo taken on the device.
class PlayerHeadPicUICtrl : public eng::Component {
public:
    static constexpr float kShowListDelay = 0.2f;
    static constexpr int kPhotoType = 2;

    // The device bridge lives above the profile; the game installs how to ask it for a photo. The
    // callback runs once the photo file is written.
    using TakePhoto = std::function<void(int type, const std::string& file, eng::Action<> written)>;
    static void InstallTakePhoto(TakePhoto takePhoto);

    static void SelectHeadPic(eng::Action<eng::SpritePtr> callback);

    eng::Ref<eng::Node> content;
    eng::Ref<eng::Node> headPicList;
    eng::Action<eng::SpritePtr> onSelectHeadPic;

    void OnPick(int index);
    void OnUpLoad();
    void OnClose();

    void Awake() override;
    void Start() override;
    std::vector<std::string> RequiredChildPaths() const override {
        return {"Content", "Content/HeadPicList/Viewport/Content/Content01", "Content/UpLoad", "Content/CloseButton"};
    }

private:
    struct Statics {
        TakePhoto takePhoto;
    };
    void ShowList();
    void OnPhotoWritten();
    bool closing_ = false;
};
