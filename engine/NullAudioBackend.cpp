/*
 * Imitates audio playback by tracking play state and recording requests as text, without producing
 * sound. Clips carry only a path, and players pass their state changes to the backend's Record,
 * which appends to log and can echo the entry. The backend refers to its players weakly, so their
 * holders decide how long they live.
 */
#include "engine/NullAudioBackend.h"

#include "engine/Log.h"

namespace eng {
namespace {
class NullClip : public AudioClip {
public:
    explicit NullClip(std::string path) : AudioClip(std::move(path)) {}
};
}  // namespace

class NullAudioBackend::Player : public AudioPlayer {
public:
    explicit Player(NullAudioBackend* owner) : owner_(owner) {}
    void Detach() { owner_ = nullptr; }
    // Playing again while already playing is logged again, and it also ends a pause.
    void Play() override {
        if (!clip_) return;
        playing_ = true;
        paused_ = false;
        Note("play ");
    }
    // A paused player still counts as playing, so it can be stopped; a player that was never
    // started logs nothing.
    void Stop() override {
        if (!playing_) return;
        playing_ = paused_ = false;
        Note("stop ");
    }
    void Pause() override {
        if (!playing_ || paused_) return;
        paused_ = true;
        Note("pause ");
    }
    void UnPause() override {
        if (!playing_ || !paused_) return;
        paused_ = false;
        Note("unpause ");
    }
    bool IsPlaying() const override { return playing_ && !paused_; }

private:
    // Writes nothing once the backend has detached the player or when no clip is set.
    void Note(const char* what) {
        if (owner_ && clip_) owner_->Record(what + clip_->path());
    }
    NullAudioBackend* owner_;
    bool playing_ = false;
    bool paused_ = false;
};

// The file is not opened; the clip keeps the resource path, which the log entries and OneShotCount
// use.
AudioClipPtr NullAudioBackend::LoadFile(const std::string& file, const std::string& resourcePath) {
    ++clipsLoaded;
    return std::make_shared<NullClip>(resourcePath);
}

void NullAudioBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    // Recorded before the mute check, so log also shows one-shots that oneShots leaves out.
    Record("oneshot " + clip->path());
    if (!muted_) oneShots.push_back({clip->path(), volume});
}

AudioPlayerPtr NullAudioBackend::CreatePlayer() {
    // A player may outlive the backend (the runtime drops services before stray holders); it then only
    // stops writing to our log.
    auto p = std::make_shared<Player>(this);
    players_.push_back(p);
    return p;
}

NullAudioBackend::~NullAudioBackend() {
    for (auto& w : players_)
        if (auto p = w.lock()) p->Detach();
}

void NullAudioBackend::SetMuted(bool muted) {
    // Only a real change is logged; repeating the current setting adds no entry.
    if (muted != muted_) Record(muted ? "mute" : "unmute");
    muted_ = muted;
}

// Entries of players that are gone stay in players_ and fail to lock, so they are skipped.
std::vector<std::string> NullAudioBackend::Playing() const {
    std::vector<std::string> out;
    for (auto& w : players_)
        if (auto p = w.lock())
            if (p->IsPlaying() && p->clip()) out.push_back(p->clip()->path());
    return out;
}

std::size_t NullAudioBackend::OneShotCount(const std::string& path) const {
    std::size_t n = 0;
    for (auto& s : oneShots) n += s.path == path;
    return n;
}
void NullAudioBackend::Record(std::string entry) {
    // The echo comes first because the next line moves entry away.
    if (echo) Log("audio: " + entry);
    log.push_back(std::move(entry));
}
}  // namespace eng
