#include "engine/system/screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/lazy.h"

namespace eng::screen {

namespace {

struct State {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::optional<Rect> safeArea;
};

State& Current() {
    static Lazy<State> state;
    return state.Get();
}

}  // namespace

int Width() { return Current().width; }
int Height() { return Current().height; }

bool SetSize(int width, int height) {
    if (width < 1 || height < 1) return false;
    State& state = Current();
    state.width = width;
    state.height = height;
    if (state.safeArea) {
        // keep an explicit area on the screen after a resize
        const Rect area = *state.safeArea;
        state.safeArea.reset();
        if (!SetSafeArea(area)) state.safeArea.reset();
    }
    return true;
}

Rect SafeArea() {
    const State& state = Current();
    if (state.safeArea) return *state.safeArea;
    return {0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}

bool SetSafeArea(Rect area) {
    State& state = Current();
    const float left = std::max(area.x, 0.0f);
    const float bottom = std::max(area.y, 0.0f);
    const float right = std::min(area.x + area.width, static_cast<float>(state.width));
    const float top = std::min(area.y + area.height, static_cast<float>(state.height));
    if (!(right > left && top > bottom)) return false;
    state.safeArea = Rect{left, bottom, right - left, top - bottom};
    return true;
}

void ClearSafeArea() { Current().safeArea.reset(); }

float AspectRatio() { return static_cast<float>(Height()) / static_cast<float>(Width()); }

float SafeAreaAspectRatio() {
    const Rect area = SafeArea();
    return area.height / area.width;
}

}  // namespace eng::screen
