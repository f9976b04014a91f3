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
    if (!backend) backend = std::make_shared<NullAudioBackend>();
    backend->SetMuted(muted);
    rt.SetService<AudioBackend>(backend);
    return backend;
}
}  // namespace eng
