#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SingleObject.h"
#include "core/SoundType.h"
#include "engine/AudioBackend.h"
#include "engine/Math.h"

// Plays every sound of the game: one-shot effects, looping music and looping effects on a pool of
// reusable players, and the spoken ball numbers. The player's two switches gate them: music gates the
// looping music, effects gate one-shots and looping effects.
//
// The switches live in the profile, above this layer: the app installs getters for them (and for the
// current room, which names the slot music) with InstallSettings. With nothing installed both read as
// on, their stored default.
class SoundManager : public SingleObject<SoundManager> {
public:
    static constexpr const char* kBingoFolder = "Sound/Ralto/bingoSound/";
    static constexpr const char* kSlotsFolder = "Sound/PriteSlots/";

    struct Settings {
        std::function<int()> backgroundMusic;  // 1 = on
        std::function<int()> soundEffect;      // 1 = on
        std::function<int()> roomId;           // the room being played, for the slot music
    };
    static void InstallSettings(Settings settings);
    static const Settings& settings();

    void PlayBingoSound(const std::string& name, bool isLoop = false, bool isStop = false);
    void PlaySlotsSound(const std::string& name, bool isLoop = false, bool isStop = false);
    void RealPlaySound(const std::string& name, bool isLoop, bool isStop);
    void PlayLoopEffectSound(const std::string& name, bool isStop = false);
    void PlayNumber(int number);
    static std::string GetBallColor(int number);
    static bool CanPlayBackSound();
    static bool CanPlaySoundEffect();
    void Play(const eng::AudioClipPtr& clip, eng::Vec3 position);

    eng::AudioClipPtr LoadAudioClip(const std::string& path);
    void Add(const std::string& key, const eng::AudioClipPtr& value);
    eng::AudioClipPtr Get(const std::string& key) const;

    void PlayBacksound(const std::string& name, bool canPlay);

    // Looking in: players made so far, and whether a loop of this full path is running.
    std::size_t PoolSize() const { return m_AudioCantaner.size(); }
    bool IsLooping(const std::string& fullPath) const { return m_WrokingAudioSource.count(fullPath) != 0; }
    std::size_t CachedClips() const { return sounds.size(); }

private:
    eng::AudioPlayerPtr GetCanUseAudioSorce();
    void StartLoop(const std::string& name);
    void StopLoop(const std::string& name);
    static eng::AudioBackend* Backend();

    std::unordered_map<std::string, eng::AudioClipPtr> sounds;
    std::vector<eng::AudioPlayerPtr> m_AudioCantaner;
    std::unordered_map<std::string, eng::AudioPlayerPtr> m_WrokingAudioSource;
};
