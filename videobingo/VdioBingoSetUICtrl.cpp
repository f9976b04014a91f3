/*
 * Runs the settings panel of a video round. Awake grows the panel in, paints the switches and the
 * speed row from the stored settings and hooks the buttons. A tap follows one path: store the new
 * value, then repaint from it, so the picture follows the stored setting. There are two ways out,
 * back to the round or to the lobby, and they share a closing flag so that only the first one
 * taken runs.
 */
#include "videobingo/VdioBingoSetUICtrl.h"
#include <algorithm>


#include "bingo/PlayerDataMannager.h"
#include "core/GameModeSwitch.h"
#include "core/SoundManager.h"
#include "core/SoundType.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "monetization/AdsSuperManager.h"
#include "profile/PlayerGlobalData.h"

namespace {
// An unlit speed step is made transparent instead of being deactivated, so its node and button
// stay in place.
constexpr eng::Color kTransparent{1, 1, 1, 0};
constexpr eng::Color kWhite{1, 1, 1, 1};

void Wire(eng::Node* n, const eng::Action<>& a) {
    if (!n) return;
    if (auto* b = n->GetComponent<eng::Button>()) b->onClick.Add(a);
}
}  // namespace

std::vector<std::string> VdioBingoSetUICtrl::RequiredChildPaths() const {
    // The two switch nodes are not listed themselves, but the paths of their ON and Off children
    // already require them.
    return {"Content",          "Content/SoundEffect/ON", "Content/SoundEffect/Off", "Content/Music/ON",
            "Content/Music/Off", "Content/Speed",         "Content/CloseButton",     "Content/ReturnGame"};
}

void VdioBingoSetUICtrl::Awake() {
    _SoundEffectButton.Reset(Find("Content/SoundEffect"));
    _MusicButton.Reset(Find("Content/Music"));
    _content.Reset(Find("Content"));
    _speed.Reset(Find("Content/Speed"));
    Wire(Find("Content/CloseButton"), eng::Action<>::Of(this, &VdioBingoSetUICtrl::OnClickCloseButton));
    Wire(Find("Content/ReturnGame"), eng::Action<>::Of(this, &VdioBingoSetUICtrl::OnClickBackDaTing));
    Wire(_SoundEffectButton.Get(), eng::Action<>::Of(this, &VdioBingoSetUICtrl::OnClickSoundSwitch));
    Wire(_MusicButton.Get(), eng::Action<>::Of(this, &VdioBingoSetUICtrl::OnClickMusicSwitch));
    if (eng::Node* body = _content.Get()) {
        // Starts from nothing so that the panel grows in; CloseAfterShrink plays the reverse over
        // the same time.
        body->rect.scale = {0, 0};
        eng::Tween::Scale(body, 1.0f, PlayerGlobalData::openSecodeUiUseTime);
    }
    InitUI();
    InitSpeed();
}

void VdioBingoSetUICtrl::SetButtonSate(eng::Node* button, bool isOn) {
    if (!button) return;
    // The two pictures are set to opposite states in one call, so they never show together; a
    // missing one is skipped.
    if (eng::Node* on = button->Find("ON")) on->SetActive(isOn);
    if (eng::Node* off = button->Find("Off")) off->SetActive(!isOn);
}

void VdioBingoSetUICtrl::InitUI() {
    // Only a stored 1 counts as on. Since this reads the settings back, it has to run after a
    // change has been stored.
    SetButtonSate(_SoundEffectButton.Get(), PlayerGlobalData::PlayerSetSoundEffect() == 1);
    SetButtonSate(_MusicButton.Get(), PlayerGlobalData::PlayerSetBackgroundMusic() == 1);
}

// Lights the first level children and clears the rest. With level 3, children 0, 1 and 2 turn
// white, and 3 and 4 turn transparent; level 0 would clear the whole row.
void VdioBingoSetUICtrl::ColourSpeed(int level) {
    eng::Node* speed = _speed.Get();
    if (!speed) return;
    for (std::size_t i = 0; i < speed->childCount(); ++i)
        if (auto* img = speed->GetChild(i)->GetComponent<eng::Image>())
            img->color = static_cast<int>(i) > level - 1 ? kTransparent : kWhite;
}

// Adds a click listener to each step, so it belongs in the one-time setup: a second call would
// make each tap run twice. Use ColourSpeed to repaint.
void VdioBingoSetUICtrl::InitSpeed() {
    ColourSpeed(PlayerDataMannager::systemyCallNumberSpeedLevel());
    eng::Node* speed = _speed.Get();
    if (!speed) return;
    for (std::size_t i = 0; i < speed->childCount(); ++i) {
        // Copied into the listener by value, so each step keeps its own index after the loop has
        // moved on.
        const int index = static_cast<int>(i);
        Wire(speed->GetChild(i), eng::Action<>([self = eng::Ref<VdioBingoSetUICtrl>(this), index] {
                 if (auto* s = self.Get()) s->OnClickSpeed(index);
             }));
    }
}

// Every tap already clicks (the app's button hook); the switches only store and apply.
void VdioBingoSetUICtrl::OnChangeSoundEffect(bool isOn) { PlayerGlobalData::SetPlayerSetSoundEffect(isOn ? 1 : 0); }

void VdioBingoSetUICtrl::OnChangeMusic(bool isOn) {
    PlayerGlobalData::SetPlayerSetBackgroundMusic(isOn ? 1 : 0);
    // The sound manager starts or stops the looping music by the setting just stored.
    SoundManager::instance()->PlayBingoSound(SoundType::background);
}

void VdioBingoSetUICtrl::OnClickSoundSwitch() {
    // Flips the stored value: 1 becomes 0, and anything else becomes 1.
    OnChangeSoundEffect(PlayerGlobalData::PlayerSetSoundEffect() != 1);
    InitUI();
}

void VdioBingoSetUICtrl::OnClickMusicSwitch() {
    OnChangeMusic(PlayerGlobalData::PlayerSetBackgroundMusic() != 1);
    InitUI();
}

void VdioBingoSetUICtrl::OnClickSpeed(int index) {
    // Turns a child index into a level and keeps it within 1 to 5: index 0 gives level 1, index 4
    // gives 5, and a sixth child would also give 5.
    const int level = std::clamp(index + 1, 1, kSpeedLevels);
    PlayerDataMannager::SetsystemyCallNumberSpeedLevel(level);
    ColourSpeed(level);
}

void VdioBingoSetUICtrl::OnClickCloseButton() {
    if (m_Closing) return;
    // Stays set through the shrink, so neither a second tap nor the lobby button can start another
    // close.
    m_Closing = true;
    StartRoutine(CloseAfterShrink());
}

eng::Routine VdioBingoSetUICtrl::CloseAfterShrink() {
    if (eng::Node* body = _content.Get()) eng::Tween::Scale(body, 0.0f, PlayerGlobalData::openSecodeUiUseTime);
    // Waits exactly as long as the shrink takes. The round stays paused until then, so play does
    // not go on behind the closing panel.
    co_await eng::Wait(PlayerGlobalData::openSecodeUiUseTime);
    // Only a paused round resumes: closing the panel over a finished round leaves it finished.
    if (PlayerDataMannager::gameState() == GameState::Stop) PlayerDataMannager::gameState() = GameState::PlayIng;
    UIManager::instance()->Close(&UIType::VdioBingoSetUI);
}

void VdioBingoSetUICtrl::OnClickBackDaTing() {
    if (m_Closing) return;
    m_Closing = true;
    // Leaves without the shrink and without resuming a paused round, since the game screen goes
    // away with the panel.
    UIManager::instance()->Close(&UIType::VdioBingoMainGame);
    UIManager::instance()->Close(&UIType::VdioBingoSetUI);
    // The lobby opens as the interstitial comes up (at once when there is none to show).
    const eng::Action<> openLobby([] {
        // With no mode switch registered, nothing is opened.
        if (IGameModeSwitch* modes = IGameModeSwitch::Get()) modes->OpenDating(nullptr);
    });
    // Without an ads manager nobody would run the callback, so the lobby is opened directly.
    if (AdsSuperManager* ads = AdsSuperManager::instance())
        ads->ShowInterAd(openLobby, nullptr);
    else
        openLobby();
}
