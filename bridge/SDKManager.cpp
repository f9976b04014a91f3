/*
 * Passes device requests to one native class by method name and hands the messages that come back
 * to handlers kept by tag. Awake decides whether the native class is there, and the pointer it
 * sets or leaves null steers the other methods. Requests go out through Call; a photo's result
 * comes back later through AndroidToVesper, which finds the handler by tag and so reaches the
 * callback stored by TakePhoto. Without the native class, methods use a fallback or do nothing.
 */
#include "bridge/SDKManager.h"

#include <SDL.h>

#include <filesystem>

#include "bridge/NativeMessage.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Launch.h"

void SDKManager::Awake() {
    NativeBridge* bridge = runtime().Service<NativeBridge>();
    // Null covers both a missing bridge and a bridge without the class, so one test is enough
    // later. It has to be set before SetStrictMode, since Call drops requests while it is null.
    sdkManager = bridge && bridge->HasClass(kJavaClass) ? bridge : nullptr;
    eng::Log("Android java class is init finish");
    Call("SetStrictMode");
    // At creation rather than on the first frame: a photo answered at once must not find nobody listening.
    // Held weakly: the manager keeping itself alive through its own table would never be freed.
    eng::Ref<SDKManager> self(this);
    AddEvent("takephoto", [self](int code, std::string data) {
        if (SDKManager* m = self.Get()) m->DoReciveTakePhotoMessage(code, data);
    });
}

NativeResult SDKManager::Call(const char* method, const std::vector<NativeArg>& args) {
    if (!sdkManager) return {};
    return sdkManager->CallStatic(kJavaClass, method, args);
}

void SDKManager::TakePhoto(int type, const std::string& fileName, const eng::Action<>& callback) {
    if (!sdkManager) return;
    // Stored before the call, so an answer arriving straight away finds it. A second request
    // replaces the first one's callback.
    _onTakePhoto = callback;
    Call("TakePhoto", {type, fileName});
}

void SDKManager::DoReciveTakePhotoMessage(int code, std::string data) {
    // Any other code runs nothing and leaves the callback stored.
    if (code == 1) _onTakePhoto();
}

void SDKManager::SendEmail() {
    const char* platform = SDL_GetPlatform();
    std::string title = std::string("Feedback From Dabbly Google [") + (platform ? platform : "unknown") + "]  " +
                        DABBLY_VERSION;
    SendEmail(SupportMail(), title, "");
}

void SDKManager::SendEmail(const std::string& emailto, const std::string& title, const std::string& content) {
    if (!sdkManager) {
        eng::Log("android email class dont init");
        return;
    }
    eng::Log("call send Email for android");
    Call("SendEmail", {emailto, title, content});
}

void SDKManager::QuitGame() {
    // The store is written through already; the flush puts its journal into the main file.
    runtime().prefs().Flush();
    if (sdkManager) {
        Call("QuitGame");
        return;
    }
    SDL_Event e{};
    e.type = SDL_QUIT;
    // Off the device the quit goes through SDL's queue, which copies the event; nothing is pushed
    // while the event subsystem is not running.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PushEvent(&e);
}

bool SDKManager::CloseActivity(const std::string& name) {
    if (!sdkManager) return true;
    return Call("CloseActivity", {name}).boolValue;
}

std::string SDKManager::GetSystemLanguage() {
    if (sdkManager) {
        NativeResult r = Call("GetSystemyLanguage");
        // A call that went through wins even with an empty text.
        if (r.called) return r.stringValue;
    }
    return "en-US";
}

void SDKManager::Vibrate(float time) { Call("Vibrator", {time}); }

bool SDKManager::IsInstallApp(const std::string& packageName) {
    if (!sdkManager) return false;
    return Call("IsInstallApp", {packageName}).boolValue;
}

void SDKManager::CopyToClipBoard(const std::string& data) { Call("CopyToClipBoard", {data}); }

void SDKManager::GetDevicedAdId() { Call("GetGoogleAdId"); }

std::string SDKManager::GetMacAddr() {
    if (!sdkManager) return {};
    return Call("GetMacaddr").stringValue;
}

void SDKManager::ShareText(const std::string& title, const std::string& text) { Call("ShareText", {title, text}); }

void SDKManager::SharePic(const std::string& picPath, const std::string& title, const std::string& text) {
    Call("SharePic", {picPath, title, text});
}

void SDKManager::AddEvent(const std::string& tag, const SdkEvent& callback) {
    // An empty callback is ignored rather than clearing the tag; a tag already present gets the
    // new handler.
    if (!callback) return;
    _sdkEvents[tag] = callback;
}

void SDKManager::RemoveEvent(const std::string& tag) { _sdkEvents.erase(tag); }

void SDKManager::AndroidToVesper(const std::string& json) {
    eng::Log("AndroidToVesper message ---->>>:" + json.substr(0, 512));
    if (json.empty()) return;
    std::string why;
    auto msg = ParseNativeMessage(json, &why);
    if (!msg) {
        eng::Log("AndroidToVesper: message dropped: " + why);
        return;
    }
    auto it = _sdkEvents.find(msg->tag);
    if (it == _sdkEvents.end() || !it->second) return;
    // A copy: the handler may replace or remove itself.
    SdkEvent handler = it->second;
    handler(msg->code, msg->data);
}

std::string SDKManager::PersistentDataPath() {
    namespace fs = std::filesystem;
    eng::Prefs& prefs = eng::Runtime::Current().prefs();
    if (prefs.persistent()) {
        fs::path dir = fs::path(prefs.path()).parent_path();
        // A bare file name such as save.dat has no parent folder, which gives "." for the current
        // one.
        return dir.empty() ? std::string(".") : dir.string();
    }
    std::error_code ec;
    // The process id keeps two running copies apart. The error_code forms report a filesystem
    // failure without throwing, and the path is returned either way.
    fs::path dir = fs::temp_directory_path(ec) / ("dabbly-session-" + std::to_string(eng::platform::ProcessId()));
    fs::create_directories(dir, ec);
    return dir.string();
}

std::string SDKManager::SupportMail() { return eng::platform::BuildSetting("support_mail", "feedback@dabbly.example"); }
