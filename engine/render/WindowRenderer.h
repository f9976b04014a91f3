#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {
class Runtime;

// The game's window: "Dabbly", 1334 x 750 to start with, resizable to any shape. Its logical size follows
// the window and is the screen size the input sees; the camera (and the canvas' screen-fit components)
// decide how much of the canvas that shows.
class WindowRenderer {
public:
    struct WindowOptions {
        std::string title = "Dabbly";
        int width = static_cast<int>(kCanvasWidth);
        int height = static_cast<int>(kCanvasHeight);
        bool vsync = true;
        bool software = false;  // force SDL's software renderer
    };
    WindowRenderer();
    explicit WindowRenderer(WindowOptions window, Renderer::Options options = {});
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the runtime's scene and shows it, unless it would look exactly like the frame on screen;
    // true when it drew.
    bool Render(Runtime& rt);
    // The next Render draws whatever happened (the window was uncovered, resized, ...).
    void Invalidate() { shown_ = false; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdl() const { return sdl_; }
    Renderer* renderer() const { return renderer_.get(); }

private:
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool shown_ = false;  // the frame on screen is the one signed below
    std::uint64_t shownSignature_ = 0;
    int shownW_ = 0, shownH_ = 0;
};
}  // namespace eng
