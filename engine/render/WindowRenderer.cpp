#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace eng {
WindowRenderer::WindowRenderer() : WindowRenderer(WindowOptions{}) {}

WindowRenderer::WindowRenderer(WindowOptions w, Renderer::Options options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log(std::string("render: no video: ") + SDL_GetError());
        return;
    }
    videoInit_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(w.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w.width, w.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log(std::string("render: no window: ") + SDL_GetError());
        return;
    }
    Uint32 flags = w.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (w.vsync && !w.software) flags |= SDL_RENDERER_PRESENTVSYNC;
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    if (!sdl_ && !w.software) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        Log(std::string("render: no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RenderSetLogicalSize(sdl_, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    renderer_ = std::make_unique<Renderer>(sdl_, std::move(options));
}

WindowRenderer::~WindowRenderer() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowRenderer::Render(Runtime& rt) {
    if (!renderer_) return false;
    // The logical size follows the window (in window points, so a high-density display still draws at
    // its full pixels): the camera and the canvas fit that shape instead of boxing a fixed one in.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(sdl_, &lw, &lh);
        if (lw != w || lh != h) SDL_RenderSetLogicalSize(sdl_, w, h);
        rt.input.screenWidth = w;
        rt.input.screenHeight = h;
    }
    // A still screen is not drawn again: drawing is most of a frame's cost, and a still lobby would
    // otherwise keep the processor busy for nothing.
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    std::uint64_t signature = renderer_->SceneSignature(rt);
    if (shown_ && signature == shownSignature_ && w == shownW_ && h == shownH_) return false;
    shown_ = true, shownSignature_ = signature, shownW_ = w, shownH_ = h;
    // Letterbox bars in black; the canvas itself is cleared by the renderer.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    renderer_->DrawScene(rt);
    SDL_RenderPresent(sdl_);
    return true;
}
}  // namespace eng
