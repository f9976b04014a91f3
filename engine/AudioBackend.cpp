/*
 * Chooses the audio backend for a runtime and turns resource paths into clips. InstallAudio
 * registers the backend as a service; LoadClip finds the file and leaves the decoding to LoadFile.
 */
#include "engine/AudioBackend.h"

#include "engine/NullAudioBackend.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SdlMixerAudioBackend.h"

namespace eng {
AudioClipPtr AudioBackend::LoadClip(const std::string& resourcePath) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt || resourcePath.empty()) return nullptr;
    auto file = rt->resources().FindFile(resourcePath, {".wav", ".ogg"});
    if (!file) return nullptr;
    return LoadFile(*file, resourcePath);
}

std::shared_ptr<AudioBackend> InstallAudio(Runtime& rt, bool useDevice, bool muted) {
    std::shared_ptr<AudioBackend> backend;
    if (useDevice) backend = SdlMixerAudioBackend::Open();
    // Reached when no device was wanted and also when opening one failed, so the caller gets a
    // backend either way.
    if (!backend) {
        auto null = std::make_shared<NullAudioBackend>();
        null->echo = useDevice;  // a device was wanted: show on the log what it would have played
        backend = null;
    }
    backend->SetMuted(muted);
    rt.SetService<AudioBackend>(backend);
    return backend;
}
}  // namespace eng
