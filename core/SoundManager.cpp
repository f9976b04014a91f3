/*
 * Turns sound names into full paths, loads and caches their clips, and plays them once or as
 * loops. One-shots go from RealPlaySound through LoadAudioClip to Play, which hands the clip to
 * the audio backend. Loops go through StartLoop and StopLoop, which track each running loop by its
 * full path and borrow players from a growing pool. The installed settings are asked again at each
 * call, and without a backend nothing is played.
 */
#include "core/SoundManager.h"

#include "core/ResourceManager.h"
#include "engine/Log.h"

namespace {
struct SoundStatics {
    SoundManager::Settings settings;
    bool warned = false;
};
SoundStatics& S() { return eng::Runtime::Current().Statics<SoundStatics>(); }

// Asks the getter afresh on each call, so a changed setting counts from the next sound on. The
// warning flag is shared by the music, effects and room settings, so the first one found without a
// getter uses up the only warning.
int Read(const std::function<int()>& getter, int fallback) {
    if (getter) return getter();
    auto& s = S();
    if (!s.warned) {
        s.warned = true;
        eng::Log("sound: no player settings installed; music and effects stay on");
    }
    return fallback;
}
}  // namespace

void SoundManager::InstallSettings(Settings settings) { S().settings = std::move(settings); }
const SoundManager::Settings& SoundManager::settings() { return S().settings; }

// With room 3 this gives "Bg/3", which PlaySlotsSound turns into "Sound/PriteSlots/Bg/3". Without
// a room getter it gives "Bg/0".
std::string SoundType::slots_bg_pirate() { return "Bg/" + std::to_string(Read(S().settings.roomId, 0)); }

eng::AudioBackend* SoundManager::Backend() { return eng::Runtime::Current().Service<eng::AudioBackend>(); }

// Only exactly 1 counts as on; any other value a getter returns reads as off.
bool SoundManager::CanPlayBackSound() { return Read(S().settings.backgroundMusic, 1) == 1; }
bool SoundManager::CanPlaySoundEffect() { return Read(S().settings.soundEffect, 1) == 1; }

void SoundManager::PlayBingoSound(const std::string& name, bool isLoop, bool isStop) {
    RealPlaySound(kBingoFolder + name, isLoop, isStop);
}

void SoundManager::PlaySlotsSound(const std::string& name, bool isLoop, bool isStop) {
    RealPlaySound(kSlotsFolder + name, isLoop, isStop);
}

// Takes a full path, folder included. Loops obey the music switch here, while one-shots meet the
// effects switch later, in Play.
void SoundManager::RealPlaySound(const std::string& name, bool isLoop, bool isStop) {
    if (isLoop) {
        // Asking for a loop while music is off also stops that loop if it is running, so repeating
        // the request after the switch changes brings the sound in line with it.
        PlayBacksound(name, isStop ? false : CanPlayBackSound());
        return;
    }
    auto clip = LoadAudioClip(name);
    if (!clip) return;
    Play(clip, {});
}

// Stopping ignores the effects switch, so a loop started before effects were turned off can still
// be ended. Loops begun here and through PlayBingoSound share one table and the same paths, so
// either call can stop the other's loop.
void SoundManager::PlayLoopEffectSound(const std::string& name, bool isStop) {
    std::string path = kBingoFolder + name;
    if (isStop)
        StopLoop(path);
    else if (CanPlaySoundEffect())
        StartLoop(path);
}

// Gives the column letter of a ball in steps of 15: 15 is "b", 16 and 30 are "i", 31 is "n", 60 is
// "g" and 61 is "o". There is no range check: anything below 16 gives "b" and anything above 60
// gives "o".
std::string SoundManager::GetBallColor(int number) {
    if (number < 16) return "b";
    if (number <= 30) return "i";
    if (number <= 45) return "n";
    if (number <= 60) return "g";
    return "o";
}

// Ball 22 becomes "numbers/i22", played from the bingo folder.
void SoundManager::PlayNumber(int number) { PlayBingoSound("numbers/" + GetBallColor(number) + std::to_string(number)); }

void SoundManager::Play(const eng::AudioClipPtr& clip, eng::Vec3) {
    // Heard at the listener, so no panning: the position only says where it came from.
    if (!clip || !CanPlaySoundEffect()) return;
    if (auto* b = Backend()) b->PlayOneShot(clip);
}

eng::AudioClipPtr SoundManager::LoadAudioClip(const std::string& path) {
    if (auto c = Get(path)) return c;
    // A missing sound is not remembered: it is looked for again next time.
    auto clip = ResourceManager::instance()->LoadAsset<eng::AudioClipPtr>("GameSound", path);
    if (!clip) return nullptr;
    Add(path, clip);
    return clip;
}

// An existing key keeps its first clip, because emplace does not overwrite.
void SoundManager::Add(const std::string& key, const eng::AudioClipPtr& value) { sounds.emplace(key, value); }

eng::AudioClipPtr SoundManager::Get(const std::string& key) const {
    auto it = sounds.find(key);
    return it == sounds.end() ? nullptr : it->second;
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay) {
    if (canPlay)
        StartLoop(name);
    else
        StopLoop(name);
}

// Does nothing if this path already loops, so repeated requests neither restart the sound nor take
// a second player.
void SoundManager::StartLoop(const std::string& name) {
    if (m_WrokingAudioSource.count(name)) return;
    auto player = GetCanUseAudioSorce();
    if (!player) return;
    // If the clip is missing, the player taken above simply stays in the pool without a clip, and
    // the next search can pick it again.
    auto clip = LoadAudioClip(name);
    if (!clip) return;
    player->SetClip(clip);
    player->Play();
    m_WrokingAudioSource[name] = player;
}

void SoundManager::StopLoop(const std::string& name) {
    auto it = m_WrokingAudioSource.find(name);
    if (it == m_WrokingAudioSource.end()) return;
    it->second->Stop();
    // Without a clip the player counts as free. The pool still holds it after the entry below is
    // erased, so a later loop can reuse it.
    it->second->SetClip(nullptr);
    m_WrokingAudioSource.erase(it);
    if (auto* b = Backend()) b->ReleaseUnused();
}

// Searches from the newest player back for one that has no clip or is not playing, and makes a new
// one only when there is none. The pool never shrinks, so its size is the largest number of
// players needed at once.
eng::AudioPlayerPtr SoundManager::GetCanUseAudioSorce() {
    for (auto it = m_AudioCantaner.rbegin(); it != m_AudioCantaner.rend(); ++it)
        if (*it && (!(*it)->clip() || !(*it)->IsPlaying())) return *it;
    auto* b = Backend();
    if (!b) return nullptr;
    auto p = b->CreatePlayer();
    if (!p) return nullptr;
    // Set once at creation, since pooled players serve only loops; one-shots go straight to the
    // backend.
    p->loop = true;
    m_AudioCantaner.push_back(p);
    return p;
}

// The table is static, so the returned pointer stays valid and callers must not free it. A new
// constant has to be added here by hand to be listed. The room music is left out because its name
// depends on the current room.
const SoundType::Entry* SoundType::All(int* count) {
    static constexpr Entry all[] = {
        {"go321", go321, false},
        {"add_time", add_time, false},
        {"bad_daub", bad_daub, false},
        {"background", background, false},
        {"bonus_get", bonus_get, false},
        {"collect_now", collect_now, false},
        {"click", click, false},
        {"close_menu", close_menu, false},
        {"daub", daub, false},
        {"daub_coin", daub_coin, false},
        {"daub_events", daub_events, false},
        {"daub_xp", daub_xp, false},
        {"daub_chest", daub_chest, false},
        {"daub_wrong", daub_wrong, false},
        {"gem_move", gem_move, false},
        {"last15", last15, false},
        {"last10_1", last10_1, false},
        {"last10_2", last10_2, false},
        {"next_ball", next_ball, false},
        {"open_chest", open_chest, false},
        {"powerup_charge", powerup_charge, false},
        {"powerup_use", powerup_use, false},
        {"ready_go", ready_go, false},
        {"rocket", rocket, false},
        {"round_over", round_over, false},
        {"cooldown", cooldown, false},
        {"level_up", level_up, false},
        {"bingo", bingo, false},
        {"typeWriter", typeWriter, false},
        {"slots_of5akind", slots_of5akind, true},
        {"slots_back_game", slots_back_game, true},
        {"slots_button_spin", slots_button_spin, true},
        {"slots_big_win", slots_big_win, true},
        {"slots_bonus_get", slots_bonus_get, true},
        {"slots_chest_open", slots_chest_open, true},
        {"slots_click_sound", slots_click_sound, true},
        {"slots_double_flip", slots_double_flip, true},
        {"slots_double_win", slots_double_win, true},
        {"slots_double_lost", slots_double_lost, true},
        {"slots_fly", slots_fly, true},
        {"slots_free_spin", slots_free_spin, true},
        {"slots_gem_get", slots_gem_get, true},
        {"slots_get_chest", slots_get_chest, true},
        {"slots_level_up", slots_level_up, true},
        {"slots_puzzle", slots_puzzle, true},
        {"slots_puzzle_click", slots_puzzle_click, true},
        {"slots_reel_stop", slots_reel_stop, true},
        {"slots_wild3", slots_wild3, true},
        {"slots_light", slots_light, true},
        {"slots_puzzle_comp", slots_puzzle_comp, true},
        {"slots_quick_roll", slots_quick_roll, true},
        {"slots_spin2", slots_spin2, true},
        {"slots_Bigwin2", slots_Bigwin2, true},
        {"slots_light_off", slots_light_off, true},
        {"slots_light_on", slots_light_on, true},
    };
    *count = static_cast<int>(sizeof(all) / sizeof(all[0]));
    return all;
}
