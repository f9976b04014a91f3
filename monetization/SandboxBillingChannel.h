#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/DesktopNativeBridge.h"

// The desktop's billing channel: a sandbox store that answers the game's billing calls the way the phone's
// channel does, with "googleIap" messages. No money moves. Every paid order is written to the ledger (in
// the preference file) before it is reported, and it is granted in the same transaction that marks it
// granted, so a purchase is granted exactly once even when the game dies in between; orders paid but not
// granted are reported again when the game next connects.
class SandboxBillingChannel : public NativeClass {
public:
    enum class Mode { Approve, Decline, Ask };
    // "approve", "decline" or "ask"; nothing for anything else.
    static std::optional<Mode> ParseMode(const std::string& text);

    static constexpr const char* kPaid = "paid";
    static constexpr const char* kGranted = "granted";
    static constexpr const char* kAcknowledged = "acknowledged";

    SandboxBillingChannel(DesktopNativeBridge& bridge, Mode mode) : bridge_(bridge), mode_(mode) {}
    NativeResult Call(std::string_view method, const std::vector<NativeArg>& args) override;

    Mode mode() const { return mode_; }
    void SetMode(Mode m) { mode_ = m; }
    bool connected() const { return connected_; }
    const std::vector<std::string>& products() const { return products_; }
    // The price the confirmation shows, in the store's words.
    static std::string PriceOf(const std::string& productId);
    // The player's answer to the confirmation (the dialog calls it; so can a test).
    void Answer(const std::string& productId, bool buy);

private:
    void Pay(const std::string& productId);
    void Complete(const std::string& productId);
    void ReportUngranted();
    void Report(const std::string& token, const std::string& productId);
    void Refuse(const std::string& productId, const std::string& why);
    std::string NewToken();

    DesktopNativeBridge& bridge_;
    Mode mode_;
    bool connected_ = false;
    std::vector<std::string> products_;
    std::uint64_t orderCount_ = 0;
};
