/*
 * Keeps the installed backend, the frame built last and at most one waiting capture in a single
 * shared state. With a backend set, the loop's render phase builds and draws the frame, then
 * serves the capture, so the blur is taken from the frame just drawn. Setting a backend or
 * requesting a capture hooks that phase. RenderFrame builds even without a backend and leaves a
 * waiting capture alone.
 */
#include "engine/render/render.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/loop/loop.h"
#include "engine/system/screen.h"

namespace eng::render {

namespace {

struct State {
    std::unique_ptr<Backend> backend;
    Frame frame;
    loop::ModuleHooks hooks;
    bool capturePending = false;
    BlurSettings capture;
    std::function<void(std::shared_ptr<RenderTexture>)> captureCallback;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { hooks.Remove(); }
};

Lazy<State> g_state;

State& S() { return g_state.Get(); }

void ServeCapture(State& s) {
    if (!s.capturePending) return;
    s.capturePending = false;
    // Taken out and cleared before it runs, so a callback that requests another capture does not
    // lose the new request.
    auto callback = std::move(s.captureCallback);
    s.captureCallback = nullptr;
    // A divisor below 1 counts as 1, and a side never reaches 0: width 3 at divisor 4 gives 1.
    int ds = std::max(1, s.capture.downSample);
    auto target = std::make_shared<RenderTexture>(std::max(1, screen::Width() / ds), std::max(1, screen::Height() / ds));
    if (s.backend) s.backend->BlurScreen(s.capture, *target);
    if (callback) Guarded("blurred capture callback", [&] { callback(target); });
}

void RenderPhase() {
    State& s = S();
    if (s.backend) {
        BuildFrame(s.frame);
        s.backend->Draw(s.frame);
    }
    ServeCapture(s);
}

}  // namespace

void SetBackend(std::unique_ptr<Backend> backend) {
    S().backend = std::move(backend);
    if (S().backend) EnsureHooked();
}

bool Headless() { return !S().backend; }
Backend* CurrentBackend() { return S().backend.get(); }

void RenderFrame() {
    State& s = S();
    BuildFrame(s.frame);
    if (s.backend) s.backend->Draw(s.frame);
}

const Frame& LastFrame() { return S().frame; }

void RequestBlurredCapture(const BlurSettings& settings, std::function<void(std::shared_ptr<RenderTexture>)> callback) {
    State& s = S();
    s.capturePending = true;
    s.capture = settings;
    s.captureCallback = std::move(callback);
    EnsureHooked();
}

void CancelBlurredCapture() {
    State& s = S();
    s.capturePending = false;
    s.captureCallback = nullptr;
}

bool CapturePending() { return S().capturePending; }

void EnsureHooked() {
    S().hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Render, RenderPhase); });
}

}  // namespace eng::render
