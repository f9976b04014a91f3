#pragma once
#include <string>

namespace eng {
// Writes 32-bit ARGB pixels (rows `pitch` bytes apart) as a PNG: RGB when every pixel is opaque (a screen
// always is), else RGBA. Screenshots are written often (tests, bots, tools), so the compression is made
// for screens and quick (see ScreenDeflate): files a third larger than a general compressor's fastest
// level, in half the time.
bool WritePng(const std::string& path, const void* argb, int width, int height, int pitch, std::string* why);
}  // namespace eng
