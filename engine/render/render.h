#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/frame.h"
#include "engine/render/textures.h"

// The renderer. Headless by default: no backend, nothing built, no GL touched. A window
// installs the GLES 3 backend; from then on the loop's render phase builds the frame
// (scene cameras by depth, then the UI) and draws it.
namespace eng::render {

struct BlurSettings {
    int downSample = 4;   // divisor of the screen's width and height
    int iterations = 4;
    float size = 1.0f;    // blur size of iteration c: size * (1 + spread * c)
    float spread = 1.0f;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual void Draw(const Frame& frame) = 0;
    // The screen as drawn last, rows top first, RGBA.
    virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
    // A shrunk, blurred copy of the screen as drawn last, into target.
    virtual void BlurScreen(const BlurSettings& settings, RenderTexture& target) = 0;
};

// The GLES 3 backend over the GL context current on this thread.
std::unique_ptr<Backend> MakeGlBackend();

// Null goes back to headless.
void SetBackend(std::unique_ptr<Backend> backend);
bool Headless();
Backend* CurrentBackend();

// Builds and draws one frame now (the render phase does this each frame once a backend is set).
void RenderFrame();
// The frame built last, with its draw calls.
const Frame& LastFrame();

// After the next rendered frame, callback gets the blurred screen at 1/downSample size
// and keeps it. Headless, the texture has the size and no pixels. A later request
// replaces the callback of one not yet served.
void RequestBlurredCapture(const BlurSettings& settings, std::function<void(std::shared_ptr<RenderTexture>)> callback);
void CancelBlurredCapture();
bool CapturePending();

// Puts the render work into the loop's render phase.
void EnsureHooked();

}  // namespace eng::render
