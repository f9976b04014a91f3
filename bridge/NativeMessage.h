#pragma once
#include <optional>
#include <string>
#include <string_view>

// One message from the native side: {"tag": string, "code": integer, "data": string}.
struct NativeMessage {
    std::string tag;
    int code = 0;
    std::string data;
};

// Messages are small; anything bigger or nested deeper is not one of ours.
constexpr std::size_t kNativeMessageMaxBytes = 64 * 1024;
constexpr int kNativeMessageMaxDepth = 4;

// Parses a message with the size cap and the nesting limit and requires the three fields with their kinds.
// Nothing, with the reason in *why, for anything else; never throws.
std::optional<NativeMessage> ParseNativeMessage(std::string_view text, std::string* why = nullptr);
