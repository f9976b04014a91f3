#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlatformServices.h"
#include "bridge/DesktopDevice.h"
#include "bridge/PhotoImport.h"
#include "bridge/SDKManager.h"
#include "engine/Prefs.h"
#include "engine/platform/Launch.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// A game with the desktop device; the system opener, quitting and notices are recorded instead.
struct Device {
    // The prefs path has to be known before the harness is built, so it goes through Options in
    // the initializer list. The callbacks capture this, which means a Device must not be moved or
    // copied.
    explicit Device(std::string photoPath = {}, std::string prefsPath = ":memory:") : h(Options(prefsPath)) {
        GameApp::PlatformOptions o;
        // Returning true reports the command as launched, although nothing is started.
        o.device.opener = [this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        };
        o.device.quit = [this] { ++quits; };
        o.device.notice = [this](const std::string& text) { notices.push_back(text); };
        o.device.photoPath = std::move(photoPath);
        device = GameApp::InstallPlatformServices(h.rt(), o);
        h.Frames(1);
    }
    // Static because it runs while the harness member is still being constructed.
    static test::Harness::Options Options(const std::string& path) {
        test::Harness::Options o;
        o.prefsPath = path;
        return o;
    }
    SDKManager* sdk() { return SDKManager::instance(); }
    test::Harness h;
    DesktopDevice* device = nullptr;
    std::vector<std::vector<std::string>> opened;
    std::vector<std::string> notices;
    int quits = 0;
};

// Fills the picture with one opaque colour, (30, 200, 90), which the re-encoding test later looks
// for in the stored file. Returns the path so that the call can be used directly as a photo
// source.
std::string WritePicture(const fs::path& file, int w, int h, bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 200, 90, 255));
    int rc = jpeg ? IMG_SaveJPG(s, file.string().c_str(), 90) : IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0);
    return file.string();
}

TEST(DesktopDevice, FeedbackMailOpensAnEscapedMailtoWithTheOpenerAsAnArgumentVector) {
    Device d;
    d.sdk()->SendEmail("help@dabbly.example", "Hi & bye? a=b; rm -rf ~", "line one\nline \"two\" $(x)");
    ASSERT_EQ(d.opened.size(), 1u);
    // A space becomes %20, & becomes %26 and a newline %0A, while - and ~ stay as they are.
    // Without the escapes, the & in the subject would start a new mailto field. Comparing the
    // whole vector also shows that the address travels as a single argument, so quotes and $(x)
    // are plain text.
    auto expected = eng::platform::OpenerCommand(
        "mailto:help@dabbly.example?subject=Hi%20%26%20bye%3F%20a%3Db%3B%20rm%20-rf%20~"
        "&body=line%20one%0Aline%20%22two%22%20%24%28x%29");
    EXPECT_EQ(d.opened[0], expected);
    EXPECT_TRUE(d.h.Logged("call send Email for android"));

    d.sdk()->SendEmail();
    ASSERT_EQ(d.opened.size(), 2u);
    const std::string& uri = d.opened[1].back();
    // Calling rfind with position 0 can only match at the very start, so this is a prefix test.
    // The %5B here and the %5D below are the escaped square brackets; the text between them is not
    // compared.
    EXPECT_EQ(uri.rfind("mailto:" + SDKManager::SupportMail() + "?subject=Feedback%20From%20Dabbly%20Google%20%5B", 0), 0u)
        << uri;
    EXPECT_NE(uri.find("%5D%20%20" DABBLY_VERSION "&body="), std::string::npos) << uri;
}

TEST(DesktopDevice, WithoutANativeClassEveryCallFallsBackQuietly) {
    test::Harness h;  // no bridge installed: as off the phone
    SDKManager* sdk = SDKManager::instance();
    sdk->SendEmail("a@b.c", "s", "b");
    EXPECT_TRUE(h.Logged("android email class dont init"));
    EXPECT_TRUE(sdk->CloseActivity("x"));
    EXPECT_FALSE(sdk->IsInstallApp("com.x"));
    EXPECT_EQ(sdk->GetMacAddr(), "");
    EXPECT_FALSE(sdk->GetSystemLanguage().empty());
    int called = 0;
    sdk->TakePhoto(2, "x.png", [&] { ++called; });
    // The frames give a late answer the chance to arrive, so a count of zero means that none was
    // sent.
    h.Frames(2);
    EXPECT_EQ(called, 0);
}

TEST(DesktopDevice, ClipboardShareVibrateAndQuit) {
    test::TempDir dir;
    // The prefs live in a real file because the end of the test reads them back. The directory is
    // declared before the Device, so it is destroyed after it and outlives the open database.
    Device d({}, dir.File("prefs.sqlite"));
    d.sdk()->CopyToClipBoard("code 1234");
    EXPECT_EQ(d.device->clipboardFallback(), "code 1234");
    EXPECT_TRUE(d.notices.empty());

    d.sdk()->ShareText("Dabbly", "I won a bingo!");
    // Sharing text ends in the clipboard here, and unlike a plain copy it also posts a notice that
    // says so.
    EXPECT_EQ(d.device->clipboardFallback(), "I won a bingo!");
    ASSERT_EQ(d.notices.size(), 1u);
    EXPECT_NE(d.notices[0].find("clipboard"), std::string::npos);
    d.sdk()->SharePic("/pics/a.png", "Dabbly", "Look at this card");
    EXPECT_EQ(d.device->clipboardFallback(), "Look at this card");

    d.sdk()->Vibrate(0.25f);
    EXPECT_TRUE(d.h.Logged("vibrate: 0.25"));

    EXPECT_EQ(d.sdk()->CloseActivity("main"), true);
    EXPECT_FALSE(d.sdk()->IsInstallApp("com.other.game"));
    EXPECT_FALSE(d.sdk()->GetSystemLanguage().empty());

    // The Device, and with it the open prefs, is still alive when the file is copied below. The
    // value can therefore only be in the copy because QuitGame brought it into the main file, not
    // because a destructor did so on closing.
    PlayerGlobalData::SetPlayerCoinCount(4321);
    d.sdk()->QuitGame();
    EXPECT_EQ(d.quits, 1);
    // What was saved is in the main file now, not only in its journal: a copy of the main file alone has it.
    fs::copy_file(dir.File("prefs.sqlite"), dir.File("copy/prefs.sqlite"),
                  (fs::create_directories(dir.path / "copy"), fs::copy_options::none));
    eng::Prefs copy(dir.File("copy/prefs.sqlite"));
    EXPECT_EQ(copy.GetInt("PlayerCoinCount"), 4321);
}

TEST(DesktopDevice, PhotoGivenByPathIsReencodedIntoTheRequestedFileAndTheCallerHearsOfIt) {
    test::TempDir dir;
    for (bool jpeg : {false, true}) {
        std::string source = WritePicture(dir.path / (jpeg ? "me.jpg" : "me.png"), 1200, 800, jpeg);
        Device d(source);
        std::string target = (dir.path / "data" / PlayerGlobalData::headPicTempImageName).string();
        // Both rounds use the same target, so a file left by the PNG round would let the JPEG
        // round pass without writing anything. In the first round there is nothing to delete, and
        // remove just returns false.
        fs::remove(target);
        int told = 0;
        d.sdk()->TakePhoto(2, target, [&] { ++told; });
        EXPECT_EQ(told, 0) << "the answer comes as a message on a later frame";
        d.h.Frames(2);
        EXPECT_EQ(told, 1);
        SDL_Surface* stored = IMG_Load(target.c_str());
        ASSERT_NE(stored, nullptr) << target;
        // The longer side is scaled to kPhotoStoredSide and the shorter one follows in proportion.
        // For 1200 by 800 the height is two thirds of the width, so a side of 300 would give 200.
        EXPECT_EQ(stored->w, kPhotoStoredSide);
        EXPECT_EQ(stored->h, kPhotoStoredSide * 800 / 1200);
        // The colour survives decoding, scaling and writing (channels in their places, opaque).
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(stored, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(argb, nullptr);
        // Reads the middle pixel. The pitch counts bytes per row, so it is divided by 4 to step in
        // 32-bit pixels. ARGB8888 keeps alpha in the top byte, then red, green and blue, which the
        // shifts by 24, 16 and 8 pick out. A difference of 3 per channel is accepted because JPEG
        // is lossy.
        const std::uint32_t p = static_cast<const std::uint32_t*>(argb->pixels)[argb->h / 2 * argb->pitch / 4 + argb->w / 2];
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        EXPECT_TRUE(std::abs(r - 30) <= 3 && std::abs(g - 200) <= 3 && std::abs(b - 90) <= 3 && p >> 24 == 255)
            << std::hex << p << (jpeg ? " from a JPEG" : " from a PNG");
        SDL_FreeSurface(argb);
        SDL_FreeSurface(stored);
        std::ifstream in(target, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        // A PNG starts with the byte 0x89 followed by the letters PNG, hence the skipped first
        // byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "written afresh as PNG, whatever came in";
    }
}

TEST(DesktopDevice, PictureThatIsTooBigOrNotAPictureIsRefusedBeforeDecodingAndKeepsTheOldPhoto) {
    test::TempDir dir;
    std::string target = (dir.path / "photo.png").string();
    // The valid picture sits at the target itself, so it serves both as the old photo that must
    // survive and as the source of the doctored copies.
    std::string good = WritePicture(target, 10, 10);
    auto oldSize = fs::file_size(target);

    // Oversized file: refused on its size alone.
    fs::path huge = dir.path / "huge.png";
    { std::ofstream(huge, std::ios::binary) << "\x89PNG"; }
    // Growing the file sets its length to one byte over the limit without having to write that
    // much data.
    fs::resize_file(huge, kPhotoMaxFileBytes + 1);
    // A PNG whose header claims a giant picture (a decompression bomb would).
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The signature takes 8 bytes and the header chunk's length and type another 8, so the width
    // starts at byte 16, high byte first: 00 00 40 00 is 0x4000, or 16384.
    bytes[16] = 0, bytes[17] = 0, bytes[18] = 0x40, bytes[19] = 0;  // width 16384
    std::string bomb = dir.Write("bomb.png", bytes).string();
    std::string text = dir.Write("notes.png", "just some text, not a picture").string();
    std::string truncated = dir.Write("cut.png", bytes.substr(0, 40)).string();

    for (const std::string& source : {huge.string(), bomb, text, truncated, (dir.path / "missing.png").string()}) {
        Device d;
        int told = 0;
        // This Device has no photo path, so the request only posts a notice and the picture has to
        // come from ImportPhoto. A refused import must leave the callback uncalled and the
        // target's size unchanged.
        d.sdk()->TakePhoto(2, target, [&] { ++told; });
        EXPECT_FALSE(d.device->ImportPhoto(source)) << source;
        d.h.Frames(2);
        EXPECT_EQ(told, 0) << source;
        EXPECT_EQ(fs::file_size(target), oldSize) << source;
        EXPECT_EQ(d.notices.size(), 2u) << "asked for a picture, then told why it was refused";
    }
}

TEST(DesktopDevice, PictureDroppedOnTheWindowBecomesThePlayersPhotoInTheDataFolder) {
    test::TempDir dir;
    Device d({}, dir.File("save/prefs.sqlite"));
    std::string source = WritePicture(dir.path / "dropped.png", 64, 64);
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // SDL expects the receiver of a drop event to release the name with SDL_free, so it must be an
    // SDL allocation and not the string's own buffer.
    e.drop.file = SDL_strdup(source.c_str());
    d.device->OnSdlEvent(e);
    // No photo was requested beforehand, so the drop has to find its own destination: the folder
    // that holds the prefs file, joined with the temporary head picture name.
    fs::path stored = dir.path / "save" / PlayerGlobalData::headPicTempImageName;
    EXPECT_EQ(SDKManager::PersistentDataPath(), (dir.path / "save").string());
    ASSERT_TRUE(fs::exists(stored));
    SDL_Surface* s = IMG_Load(stored.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 64);
    SDL_FreeSurface(s);
}
}  // namespace
