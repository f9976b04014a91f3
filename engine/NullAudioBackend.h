#pragma once
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {
// Audio without a device: clips are found (so a missing sound is still missing) but never decoded, and
// everything played is written down for tests and headless runs to read back.
class NullAudioBackend : public AudioBackend {
public:
    struct OneShot {
        std::string path;
        float volume;
    };
    // One-shots heard (not those made while muted), in order.
    std::vector<OneShot> oneShots;
    // Everything asked of the backend and its players, in order: "oneshot P", "play P", "stop P",
    // "pause P", "unpause P" (P the clip's resource path), "mute", "unmute".
    std::vector<std::string> log;
    int clipsLoaded = 0;
    // Also write each entry of the log to the game's log ("audio: oneshot P"): the window build uses
    // this when it has no sound device, so what would have played can still be seen.
    bool echo = false;

    NullAudioBackend() = default;
    ~NullAudioBackend() override;

    void PlayOneShot(const AudioClipPtr& clip, float volume = 1) override;
    AudioPlayerPtr CreatePlayer() override;
    void SetMuted(bool muted) override;
    // Resource paths of the clips players are playing right now (not paused).
    std::vector<std::string> Playing() const;
    std::size_t playerCount() const { return players_.size(); }
    std::size_t OneShotCount(const std::string& path) const;

protected:
    AudioClipPtr LoadFile(const std::string& file, const std::string& resourcePath) override;

private:
    class Player;
    void Record(std::string entry);
    std::vector<std::weak_ptr<Player>> players_;
};
}  // namespace eng
