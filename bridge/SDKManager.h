#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge/NativeBridge.h"
#include "core/SingleObject.h"
#include "engine/Action.h"

// Result codes of picking an avatar on the phone.
enum class ENUM_AVATAR_RESULT {
    eResult_Failed = 0,
    eResult_Camera = 1,
    eResult_Picture = 2,
    eResult_Cancel = 3,
    eResult_Success = 4,
    eResult_Finish = 5,
};

// The device bridge: calls the native side's device class by method name and routes the JSON messages
// coming back to the handler registered for their tag. Without a native class (a bare runtime, the
// simulator) every call degrades to its off-device behaviour.
class SDKManager : public SingleObject<SDKManager> {
public:
    static constexpr const char* kJavaClass = "com.pellix.pellixgame.SDKManager";
    using SdkEvent = eng::Action<int, std::string>;

    void Awake() override;

    void TakePhoto(int type, const std::string& fileName, const eng::Action<>& callback);
    void SendEmail();
    void SendEmail(const std::string& emailto, const std::string& title, const std::string& content);
    void QuitGame();
    bool CloseActivity(const std::string& name);
    std::string GetSystemLanguage();
    void Vibrate(float time);
    bool IsInstallApp(const std::string& packageName);
    void CopyToClipBoard(const std::string& data);
    void GetDevicedAdId();
    std::string GetMacAddr();
    void ShareText(const std::string& title, const std::string& text);
    void SharePic(const std::string& picPath, const std::string& title, const std::string& text);

    void AddEvent(const std::string& tag, const SdkEvent& callback);
    void RemoveEvent(const std::string& tag);
    bool HasEvent(const std::string& tag) const { return _sdkEvents.count(tag) != 0; }
    // The message entry: one JSON object {"tag", "code", "data"} from the native side, on the frame loop.
    void AndroidToVesper(const std::string& json);

    bool hasHandle() const { return sdkManager != nullptr; }
    // The app's private data folder (the player's photo lives there): the save's folder, or for a save
    // kept in memory a folder of this process under the system's temporary folder.
    static std::string PersistentDataPath();
    // The support address feedback mail goes to.
    static std::string SupportMail();

private:
    NativeResult Call(const char* method, const std::vector<NativeArg>& args = {});
    void DoReciveTakePhotoMessage(int code, std::string data);

    NativeBridge* sdkManager = nullptr;
    std::unordered_map<std::string, SdkEvent> _sdkEvents;
    eng::Action<> _onTakePhoto;
};
