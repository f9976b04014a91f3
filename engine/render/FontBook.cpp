/*
 * Opens the font lazily, on the first text or the first call to available(), and renders strings
 * to surfaces with SDL_ttf. Render asks Font for a handle, which reuses the open font of that
 * outline width and resizes it when needed. A failure to start SDL_ttf or open a font sets
 * failed_, after which Font returns null at once without logging again.
 */
#include "engine/render/FontBook.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "engine/platform/Platform.h"

namespace eng {
FontBook::FontBook(std::string path) : path_(path.empty() ? platform::SystemFontPath() : std::move(path)) {}

FontBook::~FontBook() {
    // Fonts must close before TTF_Quit, and while file_ still exists, since they read from its
    // bytes.
    for (auto& [outline, open] : fonts_) TTF_CloseFont(open.font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

void FontBook::SetPath(std::string path) {
    // Once opening was tried, a new path is ignored.
    if (!tried_) path_ = std::move(path);
}

bool FontBook::available() {
    if (!tried_) Font(32, 0);
    return !failed_;
}

TTF_Font* FontBook::Font(int px, int outlinePx) {
    if (failed_) return nullptr;
    // The handle is shared by all sizes of an outline width: asking for 24 and then 32 returns the
    // same font, now at 32. Use it before the next call.
    if (auto it = fonts_.find(outlinePx); it != fonts_.end()) {
        Open& open = it->second;
        if (open.px != px) {
            if (TTF_SetFontSize(open.font, px) != 0) {
                Log("text: font " + path_ + " has no size " + std::to_string(px) + " (" + TTF_GetError() + ")");
                return nullptr;
            }
            open.px = px;
        }
        return open.font;
    }
    tried_ = true;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            failed_ = true;
            Log(std::string("text: the font engine did not start (") + TTF_GetError() + "); texts are not drawn");
            return nullptr;
        }
        ttfReady_ = true;
    }
    // The file is read once and every size opens it from memory: read from the file, each glyph the
    // font engine loads costs a seek and a read.
    if (file_.empty()) {
        if (SDL_RWops* in = SDL_RWFromFile(path_.c_str(), "rb")) {
            Sint64 size = SDL_RWsize(in);
            // An empty, unreadable or oversized file (64 MB and up) leaves file_ empty, and
            // SDL_ttf opens the path itself below.
            if (size > 0 && size < (64 << 20)) {
                file_.resize(static_cast<std::size_t>(size));
                if (SDL_RWread(in, file_.data(), 1, file_.size()) != file_.size()) file_.clear();
            }
            SDL_RWclose(in);
        }
    }
    TTF_Font* f = file_.empty() ? TTF_OpenFont(path_.c_str(), px)
                                : TTF_OpenFontRW(SDL_RWFromConstMem(file_.data(), static_cast<int>(file_.size())), 1, px);
    if (!f) {
        failed_ = true;
        Log("text: font " + path_ + " could not be opened (" + TTF_GetError() + "); texts are not drawn");
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
    fonts_[outlinePx] = {f, px};
    return f;
}

SDL_Surface* FontBook::Render(const std::string& text, int px, int outlinePx, int wrapPx, HAlign align, Color color) {
    if (text.empty() || px <= 0) return nullptr;
    TTF_Font* f = Font(px, outlinePx);
    if (!f) return nullptr;
    // Rounds to the nearest byte and clamps: 0.5 becomes 128, 1.2 becomes 255.
    auto b = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f); };
    SDL_Color ink{b(color.r), b(color.g), b(color.b), 255};
    bool multiline = wrapPx > 0 || text.find('\n') != std::string::npos;
    if (!multiline) return TTF_RenderUTF8_Blended(f, text.c_str(), ink);
    TTF_SetFontWrappedAlign(f, align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks at new lines only.
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), ink, static_cast<Uint32>(wrapPx));
}
}  // namespace eng
