#pragma once
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng {
// Decodes the kinds of PNG that the game ships and most programs write (8 bits per channel; grey, grey
// with alpha, RGB, RGBA or a palette; not interlaced) straight into a 32-bit surface in one pass over the
// pixels. The general decoder took about eight times as long for the lobby's pictures.
// Returns the surface (ARGB8888 when the picture has any transparency, else RGB888; the caller frees it),
// or null with *why set: "unsupported" for a valid PNG of another kind (hand it to the general decoder),
// otherwise what is wrong with the data.
SDL_Surface* DecodeCommonPng(std::string_view bytes, std::string* why);
}  // namespace eng
