/*
 * Turns case-insensitive resource paths into files through an index filled at construction, and
 * loads text, templates and pictures through it. Templates and pictures try a baked copy checked
 * against the source file's stamp first, then fall back to the source itself. Sprites are cached
 * by path, failures included, while templates are read and parsed again on each call. A sprite may
 * start with just its size and a decoder; pixels() runs that decoder on first use, and surface()
 * and ScaledCopy() build on the result.
 */
#include "engine/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/BakedPicture.h"
#include "engine/BakedTemplate.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/platform/Platform.h"
#include "engine/render/SoftBlend.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

SpritePtr Sprite::FromPixels(std::unique_ptr<soft::Pixels> pixels, std::string name) {
    if (!pixels) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->width = pixels->width;
    s->height = pixels->height;
    s->name = std::move(name);
    s->pixels_ = std::move(pixels);
    return s;
}

// Takes ownership of the surface and frees it whether or not the conversion worked. Null passes
// through as null, which lets ScaledCopy hand over a failed result unchecked.
SpritePtr Sprite::FromSurface(SDL_Surface* owned, std::string name) {
    if (!owned) return nullptr;
    std::unique_ptr<soft::Pixels> pixels = PixelsOfSurface(owned);
    SDL_FreeSurface(owned);
    return FromPixels(std::move(pixels), std::move(name));
}

// The size given here must be the one decode later produces: pixels() discards a picture whose
// size differs.
SpritePtr Sprite::Deferred(int width, int height, std::string name, Decoder decode) {
    auto s = std::make_shared<Sprite>();
    s->width = width;
    s->height = height;
    s->name = std::move(name);
    s->decode_ = std::move(decode);
    return s;
}

const std::shared_ptr<const soft::Pixels>& Sprite::pixels() const {
    if (decode_) {
        // The decoder is taken out before it runs, so it runs at most once. After a failure
        // pixels_ stays null and later calls return that null without decoding or logging again.
        Decoder decode = std::move(decode_);
        decode_ = nullptr;
        std::string why;
        std::unique_ptr<soft::Pixels> made = decode(&why);
        if (made && (made->width != width || made->height != height)) {
            made.reset();
            why = "decoded size differs from its header";
        }
        if (made)
            pixels_ = std::move(made);
        else
            Log("resources: picture " + name + " could not be decoded: " + why);
    }
    return pixels_;
}

SDL_Surface* Sprite::surface() const {
    // Calling pixels() here also fills pixels_, which the next line reads. Null comes back when
    // there is nothing decoded to show.
    if (surface_ || !pixels()) return surface_.get();
    const std::shared_ptr<const soft::Pixels>& p = pixels_;
    // The surface borrows the pixel memory instead of copying it. Rows are tightly packed at four
    // bytes a pixel, so a width of 100 gives a pitch of 400. Opaque pictures get a format without
    // alpha, so their top byte is ignored.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p->data()), p->width, p->height,
                                                           32, p->width * 4,
                                                           p->opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    // The view keeps the pixels it points into alive.
    if (view) surface_ = std::shared_ptr<SDL_Surface>(view, [keep = p](SDL_Surface* v) { SDL_FreeSurface(v); });
    return surface_.get();
}

SpritePtr Sprite::ScaledCopy(int toWidth, int toHeight) const {
    SDL_Surface* surface = this->surface();
    if (!surface || toWidth <= 0 || toHeight <= 0 || toWidth > 8192 || toHeight > 8192) return nullptr;
    // A picture without alpha stays without it, so it is still drawn as opaque.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface);
    const Uint32 format = alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    // Source and target are brought to one 32-bit format because the linear stretch needs both to
    // match.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(surface, format, 0);
    if (!src) return nullptr;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, toWidth, toHeight, 32, format);
    if (dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) != 0) {
        SDL_FreeSurface(dst);
        dst = nullptr;
    }
    SDL_FreeSurface(src);
    auto copy = FromSurface(dst, name);
    if (copy) {
        copy->pivot = pivot;
        // Keeps the width in units unchanged: 200 pixels at 100 per unit, scaled to 50 pixels,
        // become 25 per unit, still 2 units wide. Just the width ratio counts, so a copy with
        // other proportions changes its height in units.
        copy->pixelsPerUnit = pixelsPerUnit * static_cast<float>(toWidth) / static_cast<float>(std::max(1, width));
    }
    return copy;
}

// The environment variable wins without a check that the folder exists. The folders near the
// program count only if they hold manifest.json, and the first match is taken.
std::string Resources::DefaultRoot() {
    if (const char* env = std::getenv("DABBLY_ASSETS")) return env;
    std::string exe = platform::ExecutableDir();
    for (const char* rel : {"/assets", "/../assets", "/../../assets", "/../share/dabbly/assets"}) {
        std::error_code ec;
        if (fs::is_regular_file(exe + rel + "/manifest.json", ec)) return fs::weakly_canonical(exe + rel).string();
    }
#ifdef DABBLY_SOURCE_ASSETS
    return DABBLY_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

Resources::Resources(std::string root, bool index) : root_(root.empty() ? DefaultRoot() : std::move(root)) {
    // Without this walk the index stays empty and every lookup misses.
    if (index) Index();
    if (root.empty()) {
        std::error_code ec;
        const std::string beside = platform::ExecutableDir();
        if (fs::is_directory(beside + "/baked-pictures", ec)) bakedFolder_ = beside + "/baked-pictures";
        if (fs::is_directory(beside + "/baked-templates", ec)) bakedTemplateFolder_ = beside + "/baked-templates";
    }
}

void Resources::Index() {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        Log("resources: no assets folder at " + root_);
        return;
    }
    // Every path the iterator gives starts with the root and a separator; the rest is the key. (Asking
    // the file system for each relative path cost more than walking the folder.)
    const std::size_t prefix = fs::path(root_).string().size();
    // The error_code forms keep file system errors from throwing; an error ends the walk and keeps
    // what was indexed so far.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string full = it->path().string();
        // With root "assets", "assets/GameData/A.json" leaves "/GameData/A.json" and ends up under
        // the key "gamedata/a.json". generic_string gives forward slashes on every platform, as
        // lookups expect.
        std::string rel = fs::path(full.substr(std::min(full.size(), prefix))).generic_string();
        while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
        // Of two files whose paths differ only in case, the one walked last wins.
        index_[Lower(rel)] = std::move(full);
    }
}

// The returned pointer leads into index_, which does not change after construction, so it stays
// valid as long as this object.
const std::pair<const std::string, std::string>* Resources::FindEntry(const std::string& path,
                                                                      const std::vector<std::string>& exts) const {
    std::string key = Lower(path);
    while (!key.empty() && key.front() == '/') key.erase(0, 1);
    if (auto it = index_.find(key); it != index_.end()) return &*it;
    // Extensions are appended as given, so they must be lower case to match the keys.
    for (auto& e : exts)
        if (auto it = index_.find(key + e); it != index_.end()) return &*it;
    return nullptr;
}

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& exts) const {
    if (auto* entry = FindEntry(path, exts)) return entry->second;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    auto file = FindFile(path, {".json", ".txt", ".bytes"});
    if (!file) return std::nullopt;
    // Binary mode keeps the bytes as they are on disk. Opening can still fail for an indexed file
    // that has since gone.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An empty result means "use the source file". The key locates the bake, the file supplies the
// stamp it must match, and the name serves the log.
std::optional<std::string> Resources::LoadBakedTemplate(const std::string& key, const std::string& file,
                                                        const std::string& name) {
    if (bakedTemplateFolder_.empty()) return std::nullopt;
    auto stamp = StampOf(file);
    if (!stamp) return std::nullopt;
    std::string why;
    auto text = ReadBakedTemplate(BakedTemplateFile(bakedTemplateFolder_, key), *stamp, &why);
    if (!text) {
        // A template changed since the build is read from its file, as every template is without a build.
        if (why != "none" && why != "stale") Log("resources: baked template of " + name + " refused (" + why + ")");
        return std::nullopt;
    }
    ++bakedTemplateLoads_;
    return text;
}

std::shared_ptr<const Json> Resources::LoadTemplate(const std::string& path) {
    // Read from disk every time: only the screen manager decides what to hold on to.
    std::optional<std::string> text;
    if (auto* entry = FindEntry(path, {".json", ".txt", ".bytes"})) text = LoadBakedTemplate(entry->first, entry->second, path);
    if (!text) text = LoadText(path);
    if (!text) {
        // Once per screen and run: a button pressed again must not repeat it.
        if (missingTemplates_.insert(Lower(path)).second)
            Log("resources: no template " + path + " under " + root_ + "; nothing to show");
        return nullptr;
    }
    // Counted before parsing, so malformed templates are included and missing ones are not.
    ++templateLoads_;
    auto j = ParseJson(*text);
    // Valid JSON whose top level is not an object, such as an array, is rejected too.
    if (!j || !j->is_object()) {
        Log("resources: template " + path + " is malformed; treating it as missing");
        return nullptr;
    }
    return std::make_shared<const Json>(std::move(*j));
}

SpritePtr Resources::LoadSprite(const std::string& path) {
    std::string key = Lower(path);
    // A cached sprite is returned even if the baked folder was changed after it was loaded. The
    // key is the path as asked for, so "icon" and "icon.png" are separate entries.
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    SpritePtr sprite;
    if (auto* entry = FindEntry(key, {".png", ".jpg"})) {
        sprite = LoadBakedSprite(entry->first, entry->second, path);
        if (!sprite) {
            std::ifstream in(entry->second, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            std::string why;
            // Its size is checked now; the pixels are decoded when it is first drawn.
            sprite = LoadPicture(std::move(bytes).str(), path, &why);
            if (!sprite) Log("resources: picture " + path + " refused: " + why);
        }
    }
    // Null is stored as well, so a missing or refused picture is not searched for or logged again.
    sprites_[key] = sprite;
    return sprite;
}

SpritePtr Resources::LoadBakedSprite(const std::string& key, const std::string& file, const std::string& name) {
    if (bakedFolder_.empty()) return nullptr;
    auto stamp = StampOf(file);
    if (!stamp) return nullptr;
    std::string why;
    auto baked = BakedPicture::Open(BakedPictureFile(bakedFolder_, key), *stamp, &why);
    if (!baked) {
        // A picture changed since the build is decoded from its file, as every picture is without a build.
        if (why != "none" && why != "stale") Log("resources: baked picture of " + name + " refused (" + why + ")");
        return nullptr;
    }
    ++bakedLoads_;
    // The lambda's copy of baked keeps it available until pixels() runs the decoder and lets go of
    // it. Only the size is needed before then.
    return Sprite::Deferred(baked->width(), baked->height(), name,
                            [baked](std::string*) { return baked->Pixels(); });
}
}  // namespace eng
