#include "engine/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/SharedLibrary.h"

namespace eng {
namespace {
// The mixer's functions, from its library opened the first time a sound device is wanted (headless runs,
// screenshots and tools never open it). One list: each name becomes a field of the same type.
#define DABBLY_MIXER_CALLS(X)                                                                               \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_ReserveChannels) \
    X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_PlayChannelTimed) X(Mix_HaltChannel) X(Mix_Pause) X(Mix_Resume)  \
    X(Mix_Playing) X(Mix_Paused) X(Mix_GetChunk) X(Mix_Volume) X(Mix_MasterVolume)
struct Mixer {
#define DABBLY_FIELD(name) decltype(&::name) name = nullptr;
    DABBLY_MIXER_CALLS(DABBLY_FIELD)
#undef DABBLY_FIELD
};

// Null (and *why says it) when the library or one of its functions is missing. Looked for once.
const Mixer* LoadMixer(std::string* why) {
    struct Loaded {
        Mixer calls;
        bool complete = true;
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        platform::SharedLibrary library(platform::SoundMixerLibraryFiles());
#define DABBLY_FIND(name) l.complete = library.Find(l.calls.name, #name) && l.complete;
        DABBLY_MIXER_CALLS(DABBLY_FIND)
#undef DABBLY_FIND
        l.error = library.error();
        return l;
    }();
    if (!loaded.complete) *why = loaded.error;
    return loaded.complete ? &loaded.calls : nullptr;
}
const Mixer* mix = nullptr;  // set by the first Open that found the library; every other call comes after it

constexpr int kOneShotChannels = 24;
constexpr int kMaxOneShotChannels = 64;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

struct SdlMixerAudioBackend::Device {
    int reserved = 8;  // channels 0..reserved-1 belong to players
    int oneShotChannels = kOneShotChannels;
    int playersMade = 0;
    ~Device() {
        mix->Mix_HaltChannel(-1);
        mix->Mix_CloseAudio();
        mix->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void Allocate() {
        mix->Mix_AllocateChannels(reserved + oneShotChannels);
        mix->Mix_ReserveChannels(reserved);
    }
};

namespace {
class MixClip : public AudioClip {
public:
    MixClip(std::string path, Mix_Chunk* chunk, std::shared_ptr<SdlMixerAudioBackend::Device> device)
        : AudioClip(std::move(path)), chunk(chunk), device_(std::move(device)) {}
    ~MixClip() override { mix->Mix_FreeChunk(chunk); }  // halts any channel still playing it first
    Mix_Chunk* chunk;

private:
    std::shared_ptr<SdlMixerAudioBackend::Device> device_;
};

class MixPlayer : public AudioPlayer {
public:
    MixPlayer(int channel, std::shared_ptr<SdlMixerAudioBackend::Device> device)
        : channel_(channel), device_(std::move(device)) {}
    ~MixPlayer() override { mix->Mix_HaltChannel(channel_); }
    void SetVolume(float v) override {
        AudioPlayer::SetVolume(v);
        mix->Mix_Volume(channel_, MixVolume(volume_));
    }
    void Play() override {
        auto* c = dynamic_cast<MixClip*>(clip_.get());
        if (!c) return;
        mix->Mix_Volume(channel_, MixVolume(volume_));
        if (mix->Mix_PlayChannelTimed(channel_, c->chunk, loop ? -1 : 0, -1) < 0)
            Log(std::string("audio: ") + Mix_GetError());
    }
    void Stop() override { mix->Mix_HaltChannel(channel_); }
    void Pause() override { mix->Mix_Pause(channel_); }
    void UnPause() override { mix->Mix_Resume(channel_); }
    bool IsPlaying() const override {
        auto* c = dynamic_cast<MixClip*>(clip_.get());
        return c && mix->Mix_Playing(channel_) && !mix->Mix_Paused(channel_) && mix->Mix_GetChunk(channel_) == c->chunk;
    }

private:
    int channel_;
    std::shared_ptr<SdlMixerAudioBackend::Device> device_;
};
}  // namespace

std::shared_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    std::string why;
    const Mixer* found = LoadMixer(&why);
    if (!found) {
        Log("audio: no sound mixer library (" + why + "); playing without sound");
        return nullptr;
    }
    mix = found;
    platform::QuietSystemSoundLog();  // our own line below says it, once
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("audio: no sound device (") + SDL_GetError() + "); playing without sound");
        return nullptr;
    }
    if ((mix->Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log(std::string("audio: no ogg support: ") + Mix_GetError());
    if (mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log(std::string("audio: no sound device (") + Mix_GetError() + "); playing without sound");
        mix->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto device = std::make_shared<Device>();
    device->Allocate();
    return std::shared_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(std::move(device)));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() = default;

AudioClipPtr SdlMixerAudioBackend::LoadFile(const std::string& file, const std::string& resourcePath) {
    // We close the file ourselves: the mixer leaves it open when it does not recognise the data.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    Mix_Chunk* chunk = rw ? mix->Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        Log("audio: sound " + resourcePath + " could not be read: " + Mix_GetError());
        return nullptr;
    }
    return std::make_shared<MixClip>(resourcePath, chunk, device_);
}

void SdlMixerAudioBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
    auto* c = dynamic_cast<MixClip*>(clip.get());
    if (!c || muted_) return;
    Device& d = *device_;
    // Pick the free channel ourselves so its volume is set before the first sample plays.
    int channel = -1;
    for (int ch = d.reserved; ch < d.reserved + d.oneShotChannels && channel < 0; ++ch)
        if (!mix->Mix_Playing(ch)) channel = ch;
    if (channel < 0 && d.oneShotChannels < kMaxOneShotChannels) {
        channel = d.reserved + d.oneShotChannels;
        d.oneShotChannels = std::min(kMaxOneShotChannels, d.oneShotChannels * 2);
        d.Allocate();
    }
    if (channel < 0) return;  // that many sounds at once: one more is not missed
    mix->Mix_Volume(channel, MixVolume(volume));
    mix->Mix_PlayChannelTimed(channel, c->chunk, 0, -1);
}

AudioPlayerPtr SdlMixerAudioBackend::CreatePlayer() {
    Device& d = *device_;
    if (d.playersMade >= d.reserved) {
        // More loops than ever before: widen the reserved block. One-shots on the channels that join
        // it finish on their own.
        d.reserved *= 2;
        d.Allocate();
    }
    return std::make_shared<MixPlayer>(d.playersMade++, device_);
}

void SdlMixerAudioBackend::SetMuted(bool muted) {
    AudioBackend::SetMuted(muted);
    mix->Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}
}  // namespace eng
