/*
 * Answers the game's by-name device calls with SDL, the system opener and short notices. Call
 * compares the method name with one branch after another, and a matching branch returns a result
 * marked as called. A photo takes several steps: TakePhoto stores the target file, a picture
 * arrives through OnSdlEvent or photoPath, and ImportPhoto writes it and posts the answer through
 * the bridge. Quitting, notices and program starts go through options_, so whoever builds the
 * device can replace them.
 */
#include "bridge/DesktopDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "bridge/DesktopNotice.h"
#include "bridge/PhotoImport.h"
#include "bridge/SDKManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PercentEncode.h"
#include "engine/Runtime.h"
#include "engine/platform/Launch.h"
#include "profile/PlayerGlobalData.h"

namespace {
std::string TakePhotoMessage(int code) {
    return eng::Json{{"tag", "takephoto"}, {"code", code}, {"data", ""}}.dump();
}
}  // namespace

bool SystemOpen(const std::vector<std::string>& argv) { return eng::platform::RunProgram(argv); }

DesktopDevice::DesktopDevice(DesktopNativeBridge& bridge, Options options)
    : bridge_(bridge), options_(std::move(options)) {
    // Empty hooks are filled once here, so the other methods can call them without testing them
    // first.
    if (!options_.opener) options_.opener = SystemOpen;
    if (!options_.quit)
        options_.quit = [] {
            SDL_Event e{};
            e.type = SDL_QUIT;
            // Without SDL's event subsystem there is no queue for the frame loop to read, so this
            // default quit then does nothing.
            if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PushEvent(&e);
        };
    if (!options_.notice) options_.notice = [](const std::string& text) { DesktopNotice::Show(text); };
}

std::string DesktopDevice::MailtoUri(const std::string& to, const std::string& subject, const std::string& body) {
    return "mailto:" + eng::PercentEncode(to, "@") + "?subject=" + eng::PercentEncode(subject) + "&body=" +
           eng::PercentEncode(body);
}

NativeResult DesktopDevice::Call(std::string_view method, const std::vector<NativeArg>& args) {
    // Accepted without any effect, so the bridge does not log it as a missing method.
    if (method == "SetStrictMode") return NativeResult::Void();
    if (method == "TakePhoto") {
        // Stays pending until an import succeeds, so after a refused picture the player can drop
        // another for the same request. A missing or non-string argument leaves it empty, and
        // ImportPhoto then picks the default file.
        pendingPhotoFile_ = ArgString(args, 1);
        if (!options_.photoPath.empty()) ImportPhoto(options_.photoPath);
        else options_.notice("Drop a picture on the window to use it as your photo");
        return NativeResult::Void();
    }
    if (method == "SendEmail") {
        std::string uri = MailtoUri(ArgString(args, 0), ArgString(args, 1), ArgString(args, 2));
        if (!options_.opener(eng::platform::OpenerCommand(uri))) options_.notice("Could not open the mail program");
        return NativeResult::Void();
    }
    if (method == "QuitGame") {
        eng::Log("quit: the player left the game");
        options_.quit();
        return NativeResult::Void();
    }
    if (method == "CloseActivity") return NativeResult::Bool(true);
    if (method == "GetSystemyLanguage") {
        std::string lang = "en-US";
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            // Entry 0 is the most preferred locale. Language "de" with country "DE" gives "de-DE";
            // without a country it stays "de", and without any locale the answer is "en-US".
            if (locales[0].language) {
                lang = locales[0].language;
                if (locales[0].country) lang += std::string("-") + locales[0].country;
            }
            SDL_free(locales);
        }
        return NativeResult::String(lang);
    }
    if (method == "Vibrator") {
        Vibrate(ArgFloat(args, 0));
        return NativeResult::Void();
    }
    if (method == "IsInstallApp") return NativeResult::Bool(false);  // no phone apps on a desktop
    if (method == "CopyToClipBoard") {
        SetClipboard(ArgString(args, 0));
        return NativeResult::Void();
    }
    if (method == "GetGoogleAdId") {
        eng::Log("device: no advertising id on the desktop");
        return NativeResult::Void();
    }
    if (method == "GetMacaddr") return NativeResult::String("");  // the desktop does not hand out hardware ids
    if (method == "ShareText" || method == "SharePic") {
        // Share sheets are a phone's; here the text goes to the clipboard for the player to paste.
        std::size_t textAt = method == "ShareText" ? 1 : 2;
        SetClipboard(ArgString(args, textAt));
        options_.notice("Copied to the clipboard: paste it to share");
        return NativeResult::Void();
    }
    // The default result has called = false, which makes the bridge log the unknown method.
    return {};
}

void DesktopDevice::SetClipboard(const std::string& text) {
    // Stored before SDL is tried, so clipboardFallback() returns the latest text whether or not
    // SDL takes it.
    clipboard_ = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return;
    eng::Log("clipboard: no window system; kept in the game");
}

void DesktopDevice::Vibrate(float seconds) {
    eng::Log("vibrate: " + std::to_string(seconds) + " s");
    if (!SDL_WasInit(SDL_INIT_HAPTIC) || SDL_NumHaptics() <= 0) return;
    // Kept open: closing the device would stop the rumble at once.
    if (!haptic_ && (haptic_ = SDL_HapticOpen(0)) != nullptr && SDL_HapticRumbleInit(haptic_) != 0) {
        // A device that opens but cannot rumble is closed and forgotten, so the next call tries
        // again from the start.
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
    // SDL wants milliseconds: 0.5 s becomes 500, and a negative time counts as 0.
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(std::max(0.0f, seconds) * 1000));
}

DesktopDevice::~DesktopDevice() {
    if (haptic_) SDL_HapticClose(haptic_);
}

bool DesktopDevice::ImportPhoto(const std::string& sourcePath) {
    std::string target = pendingPhotoFile_;
    if (target.empty())
        target = (std::filesystem::path(SDKManager::PersistentDataPath()) / PlayerGlobalData::headPicTempImageName)
                     .string();
    std::string why = ImportPicture(sourcePath, target);
    if (!why.empty()) {
        eng::Log("photo: " + sourcePath + " refused: " + why);
        options_.notice("That picture cannot be used: " + why);
        return false;
    }
    eng::Log("photo: stored " + target);
    options_.notice("Your new photo is in place");
    // Cleared only on success. A picture dropped later without a new request goes to the default
    // file.
    pendingPhotoFile_.clear();
    // Post only queues the message, so the game hears of the photo in a later Deliver, when the
    // file is already in place.
    bridge_.Post(TakePhotoMessage(1));
    return true;
}

void DesktopDevice::OnSdlEvent(const SDL_Event& e) {
    if (e.type != SDL_DROPFILE || !e.drop.file) return;
    std::string path = e.drop.file;
    // SDL leaves the dropped path to the receiver to free, so it is copied into a string first.
    SDL_free(e.drop.file);
    ImportPhoto(path);
}
