#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NativeBridge.h"

namespace eng {
class Runtime;
}

// One native class of the desktop: our local stand-in for a class of the phone's Java side.
class NativeClass {
public:
    virtual ~NativeClass() = default;
    // called = false for a method the class does not have.
    virtual NativeResult Call(std::string_view method, const std::vector<NativeArg>& args) = 0;
};

// The desktop's native side: a table of classes by their Java names, and the queue of messages going back
// to the game. Messages are delivered to SDKManager::AndroidToVesper at the start of a frame, never inside
// the call that posted them, as the phone delivers them.
class DesktopNativeBridge : public NativeBridge {
public:
    void AddClass(const std::string& name, std::shared_ptr<NativeClass> cls);
    template <class T>
    T* GetClass(const std::string& name) const {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    bool HasClass(std::string_view cls) const override;
    NativeResult CallStatic(std::string_view cls, std::string_view method,
                            const std::vector<NativeArg>& args) override;

    // Queues a message. A message with a claim is delivered inside one preference transaction: the claim
    // runs first (it records that the message's effect is being applied; false drops the message), then the
    // game's handler, and both commit together; afterCommit runs once they have.
    void Post(std::string json, std::function<bool()> claim = nullptr, std::function<void()> afterCommit = nullptr);
    // Delivers what is queued (messages posted meanwhile wait for the next frame).
    void Deliver(eng::Runtime& rt);
    std::size_t pending() const { return queue_.size(); }

    // The latest calls made, "Class.Method", oldest first (for tests); the oldest go beyond kCallsKept.
    std::vector<std::string> calls;
    static constexpr std::size_t kCallsKept = 256;

private:
    struct Message {
        std::string json;
        std::function<bool()> claim;
        std::function<void()> afterCommit;
    };
    std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> classes_;
    std::vector<Message> queue_;
};

// Makes the bridge the runtime's native bridge and delivers its messages at the start of every frame.
void InstallDesktopBridge(eng::Runtime& rt, std::shared_ptr<DesktopNativeBridge> bridge);
