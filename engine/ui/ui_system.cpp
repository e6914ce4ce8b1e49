#include "engine/ui/ui_system.h"

#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/input/input.h"
#include "engine/loop/loop.h"
#include "engine/system/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"

namespace eng::ui {

namespace {

struct SystemState {
    loop::ModuleHooks hooks;
    std::vector<std::pair<int, std::function<void()>>> late;
    int nextLate = 1;

    SystemState() = default;
    SystemState(const SystemState&) = delete;
    SystemState& operator=(const SystemState&) = delete;
    ~SystemState() { hooks.Remove(); }
};

Lazy<SystemState> g_state;

SystemState& S() { return g_state.Get(); }

}  // namespace

glm::vec2 ScreenSize() { return {static_cast<float>(screen::Width()), static_cast<float>(screen::Height())}; }
void SetScreenSize(glm::vec2 pixels) { screen::SetSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y)); }

void EnsureHooks() {
    input::EnsureHooked();
    S().hooks.Ensure([](loop::ModuleHooks& h) {
        // before the scene's component updates, so a click's effects are seen the same frame
        h.Add(
            Phase::Update,
            [] {
                if (EventSystem* es = EventSystem::Current()) es->Process();
            },
            -100);
        h.Add(Phase::Layout, [] { UpdateCanvases(); });
    });
}

void UpdateCanvases() {
    static std::vector<Canvas*> canvases;
    Canvas::Active(canvases);
    for (Canvas* c : canvases) {
        if (c->IsRootCanvas()) c->FitToScreen();
    }
    RebuildChangedLayouts();
    auto late = S().late;
    for (auto& entry : late) Guarded("late layout callback", entry.second);
}

int AddLateLayoutCallback(std::function<void()> fn) {
    auto& s = S();
    int id = s.nextLate++;
    s.late.emplace_back(id, std::move(fn));
    return id;
}

void RemoveLateLayoutCallback(int id) {
    SystemState* s = g_state.Peek();
    if (s == nullptr) return;
    std::erase_if(s->late, [id](const auto& p) { return p.first == id; });
}

}  // namespace eng::ui
