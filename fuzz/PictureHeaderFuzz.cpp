// A dropped picture's header is read before anything decodes it: any bytes give sane dimensions or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto h = eng::ReadPictureSize(bytes);
    if (h && (h->width <= 0 || h->height <= 0)) __builtin_trap();
    return 0;
}
