/*
 * Exercises the audio backend interface twice: through the silent backend, whose recorded calls
 * can be inspected, and through the SDL mixer backend on SDL's dummy driver. The fixture writes
 * sound files, builds a runtime over them and holds a scope, so that code which asks for the
 * current runtime, including the mixer's own logging, reaches this one. Clips come from the
 * backend by path, go into one-shots or players, and the tests read back the state, the play
 * records and the log. A last test covers the fall from mixer to silence.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/AudioBackend.h"
#include "engine/NullAudioBackend.h"
#include "engine/Runtime.h"
#include "engine/SdlMixerAudioBackend.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// A second of a quiet 440 Hz square wave as a 16-bit mono WAV.
std::string TinyWav() {
    const std::uint32_t rate = 22050, samples = rate;
    std::string d;
    // The number's bytes go out in host order, which matches WAV's little-endian layout on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { d.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { d.append(reinterpret_cast<const char*>(&v), 2); };
    d += "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of headers plus 44100 of samples, so
    // 44136.
    u32(36 + samples * 2);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    d += "data";
    u32(samples * 2);
    // The sign flips after 25 samples, so a whole wave takes 50 and 22050 / 50 gives 441 Hz. The
    // cast keeps the two's complement bits of -2000, which is what a signed 16-bit sample needs.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
    return d;
}

// A runtime over a private assets folder holding two sounds and one file that is not a sound.
struct Audio : ::testing::Test {
    test::TempDir temp;
    const fs::path& root = temp.path;
    std::optional<eng::Runtime> rt;
    std::optional<eng::Runtime::Scope> scope;
    void SetUp() override {
        // The folders are lower case while the tests ask for "Sound/Ralto/bingoSound", so each
        // successful load also shows that lookup ignores case.
        fs::create_directories(root / "sound/ralto/bingosound");
        std::ofstream(root / "sound/ralto/bingosound/click.wav", std::ios::binary) << TinyWav();
        std::ofstream(root / "sound/ralto/bingosound/background.wav", std::ios::binary) << TinyWav();
        std::ofstream(root / "sound/ralto/bingosound/broken.wav", std::ios::binary) << "not a sound";
        eng::Runtime::Options o;
        o.assetsRoot = root.string();
        rt.emplace(o);
        rt->echoLog = false;
        scope.emplace(*rt);
    }
    void TearDown() override {
        // The scope was made from the runtime, so it has to go first.
        scope.reset();
        rt.reset();
    }
    bool Logged(const std::string& part) const {
        for (auto& l : rt->logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Audio, NullBackendFindsClipsAndRecordsWhatPlays) {
    auto audio = std::dynamic_pointer_cast<eng::NullAudioBackend>(eng::InstallAudio(*rt, false));
    ASSERT_TRUE(audio);
    EXPECT_EQ(eng::Runtime::Current().Service<eng::AudioBackend>(), audio.get());

    EXPECT_EQ(audio->LoadClip("Sound/Ralto/bingoSound/nothing"), nullptr);
    EXPECT_EQ(audio->LoadClip(""), nullptr);
    auto click = audio->LoadClip("Sound/Ralto/bingoSound/click");
    ASSERT_TRUE(click);
    // The clip keeps the spelling it was asked for, not that of the file on disk, and the counts
    // below are looked up by that spelling.
    EXPECT_EQ(click->path(), "Sound/Ralto/bingoSound/click");

    audio->PlayOneShot(click, 0.5f);
    audio->PlayOneShot(click);
    audio->SetMuted(true);
    audio->PlayOneShot(click);  // asked for, not heard
    audio->SetMuted(false);
    audio->PlayOneShot(nullptr);
    // Four calls give a count of 2: the muted one and the null clip leave no record.
    EXPECT_EQ(audio->OneShotCount("Sound/Ralto/bingoSound/click"), 2u);
    EXPECT_FLOAT_EQ(audio->oneShots[0].volume, 0.5f);

    auto music = audio->CreatePlayer();
    music->Play();  // no clip: nothing
    EXPECT_FALSE(music->IsPlaying());
    music->SetClip(audio->LoadClip("Sound/Ralto/bingoSound/background"));
    music->Play();
    EXPECT_EQ(audio->Playing(), std::vector<std::string>{"Sound/Ralto/bingoSound/background"});
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    music->UnPause();
    EXPECT_TRUE(music->IsPlaying());
    music->SetClip(click);  // a new clip stops the old one
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(audio->Playing().empty());
    // The stop is logged under the old clip's path, although the player already holds the new one.
    EXPECT_EQ(audio->log.back(), "stop Sound/Ralto/bingoSound/background");
}

// The real mixer on SDL's dummy driver: the same calls must work without a sound card.
TEST_F(Audio, MixerPlaysOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = eng::SdlMixerAudioBackend::Open();
    ASSERT_TRUE(audio) << (rt->logLines.empty() ? "" : rt->logLines.back());
    EXPECT_EQ(audio->LoadClip("Sound/Ralto/bingoSound/nothing"), nullptr);
    EXPECT_EQ(audio->LoadClip("Sound/Ralto/bingoSound/broken"), nullptr);
    EXPECT_TRUE(Logged("broken could not be read"));
    auto click = audio->LoadClip("sound/ralto/bingosound/CLICK");
    ASSERT_TRUE(click);
    // The clip lasts a second, so these 40 calls pile up while the earlier ones still sound.
    for (int i = 0; i < 40; ++i) audio->PlayOneShot(click, 0.3f);  // more than the first channel block

    // More loops than the reserved block holds: each keeps its own channel.
    std::vector<eng::AudioPlayerPtr> players;
    for (int i = 0; i < 10; ++i) {
        players.push_back(audio->CreatePlayer());
        players.back()->SetClip(audio->LoadClip("Sound/Ralto/bingoSound/background"));
        players.back()->SetVolume(0.5f);
        players.back()->Play();
    }
    for (auto& p : players) EXPECT_TRUE(p->IsPlaying());
    // Pausing one player and looking at its neighbour shows that the two do not share a channel.
    players[3]->Pause();
    EXPECT_FALSE(players[3]->IsPlaying());
    EXPECT_TRUE(players[4]->IsPlaying());
    players[3]->UnPause();
    EXPECT_TRUE(players[3]->IsPlaying());
    audio->SetMuted(true);
    EXPECT_TRUE(players[0]->IsPlaying());  // mute silences, it does not stop
    audio->SetMuted(false);
    players[0]->Stop();
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_TRUE(players[1]->IsPlaying());
    // Players and clip are released before the backend, so nothing that belongs to the mixer
    // outlives the device.
    players.clear();
    click.reset();
    audio.reset();  // closes the device
}

TEST_F(Audio, MissingDeviceFallsBackToSilenceWithALogLine) {
    // The mixer test leaves "dummy" in the process environment, so this test must set a driver of
    // its own to make opening fail.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(eng::SdlMixerAudioBackend::Open(), nullptr);
    EXPECT_TRUE(Logged("audio: no sound device"));
    // The flag asks for real sound; since opening fails, the caller still gets a usable backend
    // rather than null.
    auto installed = eng::InstallAudio(*rt, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<eng::NullAudioBackend>(installed));
}
}  // namespace
