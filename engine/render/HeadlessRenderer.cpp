/*
 * Builds a chain in which each part draws into the one before: pixel memory, an SDL surface over
 * it, SDL's software renderer, and the engine's Renderer. If a step fails, the later ones stay
 * null, and drawing, saving and reading pixels check for that.
 */
#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/render/PngWriter.h"

namespace eng {
HeadlessRenderer::HeadlessRenderer(Renderer::Options options, int width, int height) {
    // Cleared memory, as SDL's own surface starts, but taken with calloc: memory fresh from the system is
    // already zero, so it is not cleared a second time (SDL's own surface is cleared byte by byte).
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384)
        pixels_ = std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 4);
    if (pixels_) surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log(std::string("render: no drawing surface: ") + (pixels_ ? SDL_GetError() : "no memory for its pixels"));
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log(std::string("render: no software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, std::move(options));
    renderer_->SetSoftwareTarget(surface_);
}

HeadlessRenderer::~HeadlessRenderer() {
    // Torn down in reverse order, as each part points into the next.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    std::free(pixels_);
}

void HeadlessRenderer::Render(Runtime& rt) {
    if (!renderer_) return;
    renderer_->DrawScene(rt);
    // SDL batches draw commands; until they are flushed the surface may lack the latest drawing.
    SDL_RenderFlush(sdl_);
}

bool HeadlessRenderer::SavePng(const std::string& path) const {
    if (!surface_) return false;
    std::string why;
    if (!WritePng(path, surface_->pixels, surface_->w, surface_->h, surface_->pitch, &why)) {
        Log("render: could not write " + path + ": " + why);
        return false;
    }
    return true;
}

HeadlessRenderer::Rgba HeadlessRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    // Rows are stepped in bytes, pixels in words: at width 100 the pitch is 400, so (3, 2) lies at
    // byte 812.
    auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    Rgba c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
}  // namespace eng
