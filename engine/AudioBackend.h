#pragma once
#include <memory>
#include <string>

namespace eng {
class Runtime;

// A loaded sound. Backends derive their own; callers only hold and pass it.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    // The resource path it was loaded by ("Sound/Ralto/bingoSound/click").
    const std::string& path() const { return path_; }

protected:
    explicit AudioClip(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// A reusable player for one clip at a time: the looping music and effects run on these.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops what was playing.
    void SetClip(AudioClipPtr clip) {
        if (clip_ != clip) Stop();
        clip_ = std::move(clip);
    }
    bool loop = true;
    float volume() const { return volume_; }
    virtual void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // Starts the clip from its beginning (nothing without a clip).
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    // Playing and not paused.
    virtual bool IsPlaying() const = 0;

protected:
    AudioClipPtr clip_;
    float volume_ = 1;
};
using AudioPlayerPtr = std::shared_ptr<AudioPlayer>;

// The sound device as the game sees it. Installed on the runtime as a service:
//   rt.SetService<eng::AudioBackend>(...);  eng::Runtime::Current().Service<eng::AudioBackend>()
// The window build uses SDL2_mixer; headless runs and tests use the null backend, which records.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The sound at a resource path (no extension: .wav or .ogg, case-insensitive) through the current
    // runtime's resources. Nothing if there is no such resource or it cannot be read.
    AudioClipPtr LoadClip(const std::string& resourcePath);
    // Fire and forget; overlapping plays of the same clip are fine. Silent while muted.
    virtual void PlayOneShot(const AudioClipPtr& clip, float volume = 1) = 0;
    virtual AudioPlayerPtr CreatePlayer() = 0;
    // Master mute over everything, players included (they keep running silently).
    virtual void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // Lets the device drop memory it no longer needs (called after a loop stops).
    virtual void ReleaseUnused() {}

protected:
    virtual AudioClipPtr LoadFile(const std::string& file, const std::string& resourcePath) = 0;
    bool muted_ = false;
};

// Puts the app's audio on the runtime: the device (SDL2_mixer) when asked for and available, otherwise
// the null backend (a missing device is logged, never fatal). Returns what was installed.
std::shared_ptr<AudioBackend> InstallAudio(Runtime& rt, bool useDevice, bool muted = false);
}  // namespace eng
