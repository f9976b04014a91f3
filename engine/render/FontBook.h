#pragma once
#include <map>
#include <string>

#include "engine/ui/Painter.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {
// The game's font at every pixel size a screen asks for, and text rendered to white surfaces (the
// renderer tints them). A font file that cannot be opened is reported once; texts then draw nothing.
class FontBook {
public:
    // The system's font (eng::platform::SystemFontPath) when no path is given.
    explicit FontBook(std::string path = {});
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    const std::string& path() const { return path_; }
    // Switches to another file before anything was opened (the packaged font, when there is one).
    void SetPath(std::string path);
    bool available();
    // Text in the colour's RGB on transparent; wrapPx > 0 wraps at that width, new lines always break.
    // Null for empty text or a missing font.
    SDL_Surface* Render(const std::string& text, int px, int outlinePx, int wrapPx, HAlign align,
                        Color color = {1, 1, 1, 1});
    std::size_t openFonts() const { return fonts_.size(); }

private:
    TTF_Font* Font(int px, int outlinePx);
    // One font per outline width, set to each pixel size as it is asked for: every font opened separately
    // makes the font engine work out its hinting data for the whole character map again (most of the
    // cost of a screen's first texts), while a size change only drops its few cached glyphs.
    struct Open {
        TTF_Font* font = nullptr;
        int px = 0;
    };
    std::string path_;
    std::string file_;  // the font file's bytes, read once; every open size reads its glyphs from here
    std::map<int, Open> fonts_;  // by outline width
    bool ttfReady_ = false;
    bool failed_ = false;
    bool tried_ = false;
};
}  // namespace eng
