/*
 * Sends JSON text through AndroidToVesper, as the native side would, and watches which handler
 * hears it. A message is delivered only to the handler registered under its tag, which gets the
 * code and the data; anything malformed must stop before that point. Heard keeps the delivered
 * calls, so an empty list proves that a message was dropped. SDKManager is reached through a
 * global instance, so a harness is built first and the handlers are registered after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlatformServices.h"
#include "bridge/DesktopNativeBridge.h"
#include "bridge/NativeMessage.h"
#include "bridge/SDKManager.h"
#include "tests/support/Harness.h"

namespace {
// The handler captures this, so a Heard must stay at the same address and outlive any message sent
// while its handler is registered.
struct Heard {
    std::vector<std::pair<int, std::string>> calls;
    SDKManager::SdkEvent Handler() {
        return [this](int code, std::string data) { calls.emplace_back(code, data); };
    }
};

TEST(Bridge, GoogleIapMessageReachesItsHandlerWithCodeAndProduct) {
    test::Harness h;
    Heard heard;
    SDKManager::instance()->AddEvent("googleIap", heard.Handler());
    SDKManager::instance()->AndroidToVesper(R"({"tag":"googleIap","code":1,"data":"com.norvane.dabbly.30gems"})");
    // This has to be an ASSERT, because the next line indexes calls[0] and would read past the end
    // if nothing had arrived.
    ASSERT_EQ(heard.calls.size(), 1u);
    EXPECT_EQ(heard.calls[0], (std::pair<int, std::string>{1, "com.norvane.dabbly.30gems"}));
    EXPECT_TRUE(h.Logged("AndroidToVesper message ---->>>:"));
}

TEST(Bridge, NativeMessageThatIsMalformedOrMistypedIsLoggedAndDropped) {
    const char* bad[] = {
        "",                                                     // empty
        "not json",                                             // not JSON
        "[1,2,3]",                                              // not an object
        R"({"tag":"googleIap","code":1})",                      // no data: would look up a null product
        R"({"tag":"googleIap","data":"x"})",                    // no code
        R"({"code":1,"data":"x"})",                             // no tag
        R"({"tag":7,"code":1,"data":"x"})",                     // tag of the wrong kind
        R"({"tag":"googleIap","code":"1","data":"x"})",         // code as text
        R"({"tag":"googleIap","code":1.5,"data":"x"})",         // code not whole
        R"({"tag":"googleIap","code":99999999999,"data":"x"})",  // code out of range
        R"({"tag":"googleIap","code":1,"data":null})",          // data null
        R"({"tag":"googleIap","code":1,"data":{"a":[[[[1]]]]}})",  // nested too deeply
    };
    for (const char* text : bad) {
        test::Harness h;
        Heard heard;
        SDKManager::instance()->AddEvent("googleIap", heard.Handler());
        SDKManager::instance()->AndroidToVesper(text);
        EXPECT_TRUE(heard.calls.empty()) << text;
        // The empty text only has to stay away from the handler; the log line is required for the
        // other inputs.
        if (*text) {
            EXPECT_TRUE(h.Logged("AndroidToVesper: message dropped")) << text;
        }
    }
    // The data value alone fills the whole limit, so the tag, code and braces around it push the
    // message over. The JSON is otherwise well formed, which leaves size as the reason for
    // refusal.
    std::string huge = R"({"tag":"googleIap","code":1,"data":")" + std::string(kNativeMessageMaxBytes, 'a') + "\"}";
    EXPECT_FALSE(ParseNativeMessage(huge));
}

TEST(Bridge, UnhandledTagChangesNothingAndASecondHandlerReplacesTheFirst) {
    test::Harness h;
    Heard first, second;
    SDKManager::instance()->AddEvent("googleIap", first.Handler());
    SDKManager::instance()->AddEvent("googleIap", second.Handler());
    SDKManager::instance()->AddEvent("googleIap", nullptr);  // ignored
    SDKManager::instance()->AndroidToVesper(R"({"tag":"other","code":1,"data":"x"})");
    // One call on second and none on first shows three things at once: handlers replace each other
    // rather than pile up, the null registration did not clear the slot, and the message tagged
    // "other" went nowhere.
    SDKManager::instance()->AndroidToVesper(R"({"tag":"googleIap","code":2,"data":"y"})");
    EXPECT_TRUE(first.calls.empty());
    ASSERT_EQ(second.calls.size(), 1u);
    SDKManager::instance()->RemoveEvent("googleIap");
    // The same message as before the removal must now find no handler, so the count stays at 1.
    SDKManager::instance()->AndroidToVesper(R"({"tag":"googleIap","code":2,"data":"y"})");
    EXPECT_EQ(second.calls.size(), 1u);
}
}  // namespace
