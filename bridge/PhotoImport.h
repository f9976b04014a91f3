#pragma once
#include <cstdint>
#include <string>

// Pictures from outside (a file the player dropped) are refused when too big before anything decodes them,
// and only PNG and JPEG with sane dimensions go on to the decoder.
constexpr std::uintmax_t kPhotoMaxFileBytes = 16u << 20;
constexpr int kPhotoMaxSide = 8192;
// The stored photo fits in this square.
constexpr int kPhotoStoredSide = 512;

// Checks, decodes, scales down and writes the picture as a fresh PNG at target (through a temporary file,
// so a half-written photo never replaces a good one). An empty text on success, else why it was refused.
std::string ImportPicture(const std::string& sourcePath, const std::string& targetPath);
