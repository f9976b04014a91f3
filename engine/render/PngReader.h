#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace eng {
namespace soft {
struct Pixels;
}
// Decodes the kinds of PNG that the game ships and most programs write (8 bits per channel; grey, grey
// with alpha, RGB, RGBA or a palette; not interlaced) straight into the renderer's 32-bit pixels in one pass over the
// pixels, each row measured as it is made. The general decoder took about eight times as long for the
// lobby's pictures.
// Returns the pixels (32-bit ARGB; `opaque` when the picture has no transparency), or null with *why
// set: "unsupported" for a valid PNG of another kind (hand it to the general decoder), otherwise what is
// wrong with the data.
std::unique_ptr<soft::Pixels> DecodeCommonPng(std::string_view bytes, std::string* why);
}  // namespace eng
