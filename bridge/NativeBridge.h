#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The game's way into the device's own code: static methods of named native classes, called by name
// with string, int and float arguments, as the phone's Java side exposes them. On the phone this wraps
// the Java interop; on the desktop (DesktopNativeBridge) each class is our own local implementation.
// Results that come later travel back as JSON messages to SDKManager::AndroidToVesper on the frame loop.
using NativeArg = std::variant<std::string, int, float>;

struct NativeResult {
    bool called = false;  // false: no such class or method
    bool boolValue = false;
    std::string stringValue;
    static NativeResult Void() { return {true, false, {}}; }
    static NativeResult Bool(bool b) { return {true, b, {}}; }
    static NativeResult String(std::string s) { return {true, false, std::move(s)}; }
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // True when the named class exists on this device (the handle could be made).
    virtual bool HasClass(std::string_view cls) const = 0;
    virtual NativeResult CallStatic(std::string_view cls, std::string_view method,
                                    const std::vector<NativeArg>& args) = 0;
    // The engine's current activity (phones only): whether there is one, and calling one of its methods.
    virtual bool HasActivity() const { return false; }
    virtual void CallActivity(std::string_view method, const std::vector<NativeArg>& args) {}
};

// Argument readers for native classes: the value at i, or the fallback when it is missing or another kind.
std::string ArgString(const std::vector<NativeArg>& args, std::size_t i, const std::string& fallback = {});
int ArgInt(const std::vector<NativeArg>& args, std::size_t i, int fallback = 0);
float ArgFloat(const std::vector<NativeArg>& args, std::size_t i, float fallback = 0);
