#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {
class Runtime;

// Draws into a memory surface with SDL's software renderer: no window, no display, no GPU (works with
// SDL_VIDEODRIVER=dummy). For screenshots, tests and the frame benchmark.
class HeadlessRenderer {
public:
    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    explicit HeadlessRenderer(Renderer::Options options = {}, int width = static_cast<int>(kCanvasWidth),
                              int height = static_cast<int>(kCanvasHeight));
    ~HeadlessRenderer();
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the runtime's scene and finishes the drawing into the surface.
    void Render(Runtime& rt);
    bool SavePng(const std::string& path) const;
    Rgba PixelAt(int x, int y) const;
    SDL_Surface* surface() const { return surface_; }
    Renderer* renderer() const { return renderer_.get(); }

private:
    void* pixels_ = nullptr;  // the surface's (which does not own them)
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};
}  // namespace eng
