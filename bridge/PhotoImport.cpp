/*
 * Brings a picture from a path to a finished PNG, with a refusal text for each stage that can
 * fail. File size is checked before reading and the header's dimensions before decoding, so
 * oversized input is turned away early. Once a surface is decoded, failures are collected in error
 * instead of returned, so that both surfaces are freed whatever happens.
 */
#include "bridge/PhotoImport.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Picture.h"
#include "engine/render/PngWriter.h"

std::string ImportPicture(const std::string& sourcePath, const std::string& targetPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath, ec)) return "not a file";
    auto size = fs::file_size(sourcePath, ec);
    if (ec) return "cannot read its size";
    if (size > kPhotoMaxFileBytes) return "larger than " + std::to_string(kPhotoMaxFileBytes >> 20) + " MB";
    std::string bytes;
    {
        std::ifstream in(sourcePath, std::ios::binary);
        if (!in) return "cannot open it";
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The file may change after its size was asked, so the bytes really read are measured
        // again.
        if (bytes.size() > kPhotoMaxFileBytes) return "grew while being read";
    }
    auto header = eng::ReadPictureSize(bytes);
    if (!header) return "not a PNG or JPEG picture";
    if (header->width > kPhotoMaxSide || header->height > kPhotoMaxSide)
        return "picture of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
               " is too large";
    std::string why;
    SDL_Surface* decoded = eng::DecodeSurface(bytes, &why);  // "could not be decoded: ...", or a size unlike its header
    if (!decoded) return why;
    // The cap of 1.0 keeps small pictures from growing. 2000 x 1000 gives scale 0.256 and so 512 x
    // 256; 8000 x 2 would round to height 0, which the lower bound lifts to 1.
    double scale = std::min(1.0, double(kPhotoStoredSide) / std::max(decoded->w, decoded->h));
    int w = std::max(1, int(decoded->w * scale + 0.5)), h = std::max(1, int(decoded->h * scale + 0.5));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    if (!out) {
        error = std::string("no memory for the photo: ") + SDL_GetError();
    } else {
        // With blending off, the blit copies alpha as it is instead of mixing the picture into the
        // new surface.
        SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
        SDL_Rect dst{0, 0, w, h};
        if (SDL_BlitScaled(decoded, nullptr, out, &dst) != 0) error = std::string("cannot scale it: ") + SDL_GetError();
    }
    SDL_FreeSurface(decoded);
    if (error.empty()) {
        fs::path target(targetPath);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        // Sits in the target's own directory, so the rename need not cross file systems.
        std::string temp = targetPath + ".part";
        if (!eng::WritePng(temp, out->pixels, out->w, out->h, out->pitch, &why)) {
            error = "cannot write the photo: " + why;
            fs::remove(temp, ec);
        } else {
            fs::rename(temp, target, ec);
            if (ec) {
                error = "cannot put the photo in place: " + ec.message();
                fs::remove(temp, ec);
            }
        }
    }
    if (out) SDL_FreeSurface(out);
    return error;
}
