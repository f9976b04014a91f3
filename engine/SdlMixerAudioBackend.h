#pragma once
#include <memory>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {
// The sound device through SDL2_mixer. The mixer is one per process: the window build opens it once.
// Each player owns a reserved mixer channel; one-shots take the free unreserved ones.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the default sound device. Nothing (and one log line) when there is none.
    static std::shared_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;

    void PlayOneShot(const AudioClipPtr& clip, float volume = 1) override;
    AudioPlayerPtr CreatePlayer() override;
    void SetMuted(bool muted) override;

    struct Device;  // the open mixer; clips and players hold it so it closes after the last of them

protected:
    AudioClipPtr LoadFile(const std::string& file, const std::string& resourcePath) override;

private:
    explicit SdlMixerAudioBackend(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    std::shared_ptr<Device> device_;
};
}  // namespace eng
