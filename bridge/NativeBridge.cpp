/*
 * Tests the index first and then asks the variant through get_if, so neither a short list nor
 * another kind throws.
 */
#include "bridge/NativeBridge.h"

std::string ArgString(const std::vector<NativeArg>& args, std::size_t i, const std::string& fallback) {
    if (i >= args.size()) return fallback;
    auto* s = std::get_if<std::string>(&args[i]);
    return s ? *s : fallback;
}
int ArgInt(const std::vector<NativeArg>& args, std::size_t i, int fallback) {
    if (i >= args.size()) return fallback;
    auto* v = std::get_if<int>(&args[i]);
    return v ? *v : fallback;
}
float ArgFloat(const std::vector<NativeArg>& args, std::size_t i, float fallback) {
    if (i >= args.size()) return fallback;
    if (auto* f = std::get_if<float>(&args[i])) return *f;
    // An int also serves as a float, 2 reading as 2.0; ArgInt takes no float in return.
    if (auto* v = std::get_if<int>(&args[i])) return static_cast<float>(*v);
    return fallback;
}
