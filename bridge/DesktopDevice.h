#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/DesktopNativeBridge.h"

union SDL_Event;
struct _SDL_Haptic;

// The desktop's device class (what the phone's Java device class does, done locally): the photo comes from
// a picture dropped on the window or given by path, feedback mail opens a mailto: address with the system
// opener, the clipboard is SDL's, sharing copies the text and says so on screen, vibration is logged (and
// rumbles a haptic device if there is one), quitting ends the run.
class DesktopDevice : public NativeClass {
public:
    // Runs a program with its arguments, argv[0] first; never through a shell. True when it started.
    using Opener = std::function<bool(const std::vector<std::string>& argv)>;
    struct Options {
        Opener opener;                                 // empty: the system's opener
        std::function<void()> quit;                    // empty: a quit event for the frame loop
        std::function<void(const std::string&)> notice;  // empty: a short notice on screen
        std::string photoPath;                         // set: every photo request takes this picture at once
    };
    DesktopDevice(DesktopNativeBridge& bridge, Options options);
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;
    NativeResult Call(std::string_view method, const std::vector<NativeArg>& args) override;

    // A picture for the player's photo (dropped on the window or given by path). It is checked, decoded,
    // scaled down and written afresh as PNG into the photo file asked for (or the default one in the data
    // folder), and the game is told through a "takephoto" message. False, with a log line, when refused.
    bool ImportPhoto(const std::string& sourcePath);
    // Window events the device cares about (dropped files).
    void OnSdlEvent(const SDL_Event& e);
    // The mailto: address for a mail, every part escaped.
    static std::string MailtoUri(const std::string& to, const std::string& subject, const std::string& body);
    const std::string& clipboardFallback() const { return clipboard_; }

private:
    void SetClipboard(const std::string& text);
    void Vibrate(float seconds);
    DesktopNativeBridge& bridge_;
    Options options_;
    std::string pendingPhotoFile_;
    std::string clipboard_;  // what was copied last (also when no window system is up)
    _SDL_Haptic* haptic_ = nullptr;
};

// Starts a program with its argument vector (the default opener); no shell ever sees the arguments.
bool SystemOpen(const std::vector<std::string>& argv);
