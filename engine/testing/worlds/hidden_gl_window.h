#pragma once

#include <cstdlib>

#include <SDL.h>

namespace eng::testing {

// A hidden GLES 3.0 window for drawn figures and pictures; gl stays null without a display.
// Link SDL2::SDL2 to use it.
struct HiddenGlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;

    HiddenGlWindow(const char* title, int width, int height) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') return;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        gl = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        // frames are drawn as fast as asked, never paced
        if (gl != nullptr) SDL_GL_SetSwapInterval(0);
    }
    ~HiddenGlWindow() {
        if (gl != nullptr) SDL_GL_DeleteContext(gl);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;
};

}  // namespace eng::testing
