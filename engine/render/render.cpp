#include "engine/render/render.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/system/screen.h"

namespace eng::render {

namespace {

struct State {
    std::unique_ptr<Backend> backend;
    Frame frame;
    int hook = -1;
    bool capturePending = false;
    BlurSettings capture;
    std::function<void(std::shared_ptr<RenderTexture>)> captureCallback;
};

State* g_state = nullptr;

State& S() {
    if (g_state == nullptr) {
        g_state = new State();
        teardown::Register([] {
            if (g_state->hook >= 0) loop::RemoveHook(g_state->hook);
            delete g_state;
            g_state = nullptr;
        });
    }
    return *g_state;
}

void ServeCapture(State& s) {
    if (!s.capturePending) return;
    s.capturePending = false;
    auto callback = std::move(s.captureCallback);
    s.captureCallback = nullptr;
    int ds = std::max(1, s.capture.downSample);
    auto target = std::make_shared<RenderTexture>(std::max(1, screen::Width() / ds), std::max(1, screen::Height() / ds));
    if (s.backend) s.backend->BlurScreen(s.capture, *target);
    if (!callback) return;
    try {
        callback(target);
    } catch (const std::exception& e) {
        log::Error(std::string("blurred capture callback failed: ") + e.what());
    }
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
    State& s = S();
    if (s.hook >= 0) return;
    s.hook = loop::AddHook(Phase::Render, RenderPhase);
}

}  // namespace eng::render
