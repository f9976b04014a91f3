#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

// The video round's settings panel, opened by the menu button: sound effects and music on or off, the
// ball-calling speed (five levels), back to the round, and back to the lobby (which abandons the round:
// the stake stays spent and nothing is paid).
class VdioBingoSetUICtrl : public eng::Component {
public:
    static constexpr int kSpeedLevels = 5;

    eng::Ref<eng::Node> _SoundEffectButton;  // "Content/SoundEffect", children "ON" and "Off"
    eng::Ref<eng::Node> _MusicButton;        // "Content/Music", children "ON" and "Off"
    eng::Ref<eng::Node> _content;            // "Content", the animated body
    eng::Ref<eng::Node> _speed;              // "Content/Speed": child i stands for level i + 1

    void Awake() override;
    std::vector<std::string> RequiredChildPaths() const override;

    void InitUI();
    void InitSpeed();
    static void SetButtonSate(eng::Node* button, bool isOn);
    void OnChangeSoundEffect(bool isOn);
    void OnChangeMusic(bool isOn);
    void OnClickSpeed(int index);
    void OnClickCloseButton();
    void OnClickBackDaTing();

private:
    void OnClickSoundSwitch();
    void OnClickMusicSwitch();
    void ColourSpeed(int level);
    eng::Routine CloseAfterShrink();
    bool m_Closing = false;
};
