/*
 * Loads a picture, a text, a JSON template and a sound through ResourceManager from a folder built
 * for the test, and asks for a missing name of each kind. The fixture writes the files first, then
 * starts a runtime rooted at that folder and enters its scope, so ResourceManager::instance() is
 * called with that runtime current. Requests use mixed case and no extension while the files on
 * disk are lower case, so each load also tests the name mapping.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/ResourceManager.h"
#include "engine/Json.h"
#include "engine/NullAudioBackend.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// A runtime over a private assets folder with one resource of each kind.
struct ResourceManagerTest : ::testing::Test {
    test::TempDir temp;
    // Refers into temp, so temp has to be declared first.
    const fs::path& root = temp.path;
    std::optional<eng::Runtime> rt;
    std::optional<eng::Runtime::Scope> scope;
    void SetUp() override {
        fs::create_directories(root / "gamedata");
        fs::create_directories(root / "pictures/head");
        fs::create_directories(root / "prefabs/common");
        fs::create_directories(root / "sound/ralto/bingosound");
        std::ofstream(root / "gamedata/gameleveldata.json") << R"({"levels":[1,2]})";
        std::ofstream(root / "prefabs/common/dating.json") << R"({"name":"Dating"})";
        // Cut off after the colon, so the file exists but cannot be parsed.
        std::ofstream(root / "prefabs/common/broken.json") << R"({"name":)";
        std::ofstream(root / "sound/ralto/bingosound/click.wav") << "RIFF";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 10, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (root / "pictures/head/head1.png").c_str());
        SDL_FreeSurface(s);
        eng::Runtime::Options o;
        o.assetsRoot = root.string();
        rt.emplace(o);
        rt->echoLog = false;
        scope.emplace(*rt);
    }
    void TearDown() override {
        // The scope was built on the runtime, so it is left before the runtime is destroyed.
        scope.reset();
        rt.reset();
    }
};

TEST_F(ResourceManagerTest, LoadsEveryKindByPathAndGivesNothingForMissingOnes) {
    auto* rm = ResourceManager::instance();
    EXPECT_EQ(rm->node()->name, "[GameManager]");

    auto pic = rm->LoadAsset<eng::SpritePtr>("", "Pictures/Head/head1");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 12);
    EXPECT_EQ(rm->LoadAsset<eng::SpritePtr>("", "Pictures/Head/head9"), nullptr);

    auto text = rm->LoadAsset<std::string>("GameData", "GameData/GameLevelData");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"levels":[1,2]})");
    EXPECT_FALSE(rm->LoadAsset<std::string>("GameData", "GameData/Nothing"));

    auto tmpl = rm->LoadAsset<eng::Json>("", "Prefabs/Common/Dating");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(eng::JsonString(*tmpl, "name"), "Dating");
    // A file that does not parse gives the same null as one that is absent.
    EXPECT_EQ(rm->LoadAsset<eng::Json>("", "Prefabs/Common/Broken"), nullptr);
    EXPECT_EQ(rm->LoadAsset<std::shared_ptr<const eng::Json>>("", "Prefabs/Common/None"), nullptr);

    // Sounds need somewhere to play: without an audio backend they count as missing.
    EXPECT_EQ(rm->LoadAsset<eng::AudioClipPtr>("GameSound", "Sound/Ralto/bingoSound/click"), nullptr);
    rt->SetService<eng::AudioBackend>(std::make_shared<eng::NullAudioBackend>());
    auto clip = rm->LoadAsset<eng::AudioClipPtr>("GameSound", "Sound/Ralto/bingoSound/click");
    ASSERT_TRUE(clip);
    // The clip keeps the path as it was asked for, not the lower-case .wav name on disk.
    EXPECT_EQ(clip->path(), "Sound/Ralto/bingoSound/click");
    EXPECT_EQ(rm->LoadAsset<eng::AudioClipPtr>("GameSound", "Sound/Ralto/bingoSound/nope"), nullptr);
}
}  // namespace
