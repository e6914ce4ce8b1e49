#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/input/inject.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace eng::input {

namespace {

constexpr int kButtons = 3;

enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseDown, MouseMove, MouseUp, Scroll, Accel };

struct Event {
    Kind kind;
    int id = 0;  // finger or button
    glm::vec3 value{0.0f};
};

struct State {
    std::vector<Event> pending;
    // the pump's scratch, kept so that a frame's input does not touch the heap once warmed up
    std::vector<Event> pumping, later;
    std::vector<int> changedFingers, deferredFingers, changedButtons, deferredButtons;
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    glm::vec2 scroll{0.0f};
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    glm::vec3 acceleration{0.0f, -1.0f, 0.0f};
    std::function<bool()> overUi;
    loop::ModuleHooks hooks;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { hooks.Remove(); }
};

void Pump();

State& S() {
    static Lazy<State> state;
    State& s = state.Get();
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Pump, Pump, -100); });
    return s;
}

Touch* FindTouch(State& s, int finger) {
    for (auto& t : s.touches) {
        if (t.fingerId == finger) return &t;
    }
    return nullptr;
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

void Pump() {
    auto& s = S();
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDelta = glm::vec2(0.0f);
    s.scroll = glm::vec2(0.0f);

    // a finger or button that already changed phase this frame keeps its later events
    // for the next frame, so no phase goes unseen
    auto& changedFingers = s.changedFingers;
    auto& deferredFingers = s.deferredFingers;
    auto& changedButtons = s.changedButtons;
    auto& deferredButtons = s.deferredButtons;
    for (auto* v : {&changedFingers, &deferredFingers, &changedButtons, &deferredButtons}) v->clear();
    auto& later = s.later;
    later.clear();
    auto& pending = s.pumping;
    pending.clear();
    pending.swap(s.pending);
    for (const auto& e : pending) {
        glm::vec2 pos(e.value);
        switch (e.kind) {
            case Kind::TouchBegin:
            case Kind::TouchMove:
            case Kind::TouchEnd:
            case Kind::TouchCancel: {
                if (Contains(deferredFingers, e.id)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = FindTouch(s, e.id);
                bool changed = Contains(changedFingers, e.id);
                if (e.kind == Kind::TouchBegin) {
                    if (t != nullptr && changed) {
                        deferredFingers.push_back(e.id);
                        later.push_back(e);
                    } else if (t == nullptr) {
                        if (!Time::MultiTouchEnabled() && !s.touches.empty()) break;
                        s.touches.push_back(Touch{e.id, pos, glm::vec2(0.0f), TouchPhase::Began});
                        changedFingers.push_back(e.id);
                    }
                    break;
                }
                if (t == nullptr) break;  // a finger that never began (or was dropped) is ignored
                bool ending = e.kind != Kind::TouchMove;
                if (changed && (ending || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
                    deferredFingers.push_back(e.id);
                    later.push_back(e);
                    break;
                }
                if (e.kind == Kind::TouchCancel) pos = t->position;
                t->deltaPosition += pos - t->position;
                t->position = pos;
                if (ending) {
                    t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                    changedFingers.push_back(e.id);
                } else if (t->phase != TouchPhase::Began) {
                    t->phase = TouchPhase::Moved;
                }
                break;
            }
            case Kind::MouseDown:
            case Kind::MouseUp: {
                int b = e.id;
                if (b < 0 || b >= kButtons) break;
                if (Contains(deferredButtons, b) || Contains(changedButtons, b)) {
                    deferredButtons.push_back(b);
                    later.push_back(e);
                    break;
                }
                bool press = e.kind == Kind::MouseDown;
                if (s.held[b] == press) break;  // already in that state
                s.mouseDelta += pos - s.mousePosition;
                s.mousePosition = pos;
                s.held[b] = press;
                (press ? s.down : s.up)[b] = true;
                changedButtons.push_back(b);
                break;
            }
            case Kind::MouseMove:
                if (!deferredButtons.empty()) {
                    later.push_back(e);
                    break;
                }
                s.mouseDelta += pos - s.mousePosition;
                s.mousePosition = pos;
                break;
            case Kind::Scroll:
                s.scroll += pos;
                break;
            case Kind::Accel:
                s.acceleration = e.value;
                break;
        }
    }
    s.pending.swap(later);
}

void Push(Kind kind, int id, glm::vec3 value) { S().pending.push_back(Event{kind, id, value}); }

bool ValidButton(int button) { return button >= 0 && button < kButtons; }

}  // namespace

void EnsureHooked() { S(); }

int TouchCount() { return static_cast<int>(S().touches.size()); }

Touch GetTouch(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.touches.size())) return Touch{};
    return s.touches[static_cast<size_t>(index)];
}

bool GetMouseButtonDown(int button) { return ValidButton(button) && S().down[static_cast<size_t>(button)]; }
bool GetMouseButtonUp(int button) { return ValidButton(button) && S().up[static_cast<size_t>(button)]; }
bool GetMouseButton(int button) { return ValidButton(button) && S().held[static_cast<size_t>(button)]; }
glm::vec2 MousePosition() { return S().mousePosition; }
glm::vec3 Acceleration() { return S().acceleration; }
glm::vec2 MouseScrollDelta() { return S().scroll; }

Pointer PrimaryPointer() {
    auto& s = S();
    Pointer p;
    if (!s.touches.empty()) {
        const Touch& t = s.touches.front();
        p.fingerId = t.fingerId;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.pressedThisFrame = t.phase == TouchPhase::Began;
        p.releasedThisFrame = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.held = !p.releasedThisFrame;
        return p;
    }
    p.position = s.mousePosition;
    p.delta = s.mouseDelta;
    p.pressedThisFrame = s.down[0];
    p.releasedThisFrame = s.up[0];
    p.held = s.held[0];
    return p;
}

bool IsPointerOverUi() {
    auto& s = S();
    if (!s.overUi) return false;
    return Guarded("pointer-over-UI query", s.overUi, false);
}

void SetPointerOverUiQuery(std::function<bool()> query) { S().overUi = std::move(query); }

void InjectTouchBegin(int fingerId, glm::vec2 position) { Push(Kind::TouchBegin, fingerId, glm::vec3(position, 0)); }
void InjectTouchMove(int fingerId, glm::vec2 position) { Push(Kind::TouchMove, fingerId, glm::vec3(position, 0)); }
void InjectTouchEnd(int fingerId, glm::vec2 position) { Push(Kind::TouchEnd, fingerId, glm::vec3(position, 0)); }
void InjectTouchCancel(int fingerId) { Push(Kind::TouchCancel, fingerId, glm::vec3(0.0f)); }
void InjectPointerDown(glm::vec2 position, int button) { Push(Kind::MouseDown, button, glm::vec3(position, 0)); }
void InjectPointerMove(glm::vec2 position) { Push(Kind::MouseMove, 0, glm::vec3(position, 0)); }
void InjectPointerUp(glm::vec2 position, int button) { Push(Kind::MouseUp, button, glm::vec3(position, 0)); }
void InjectScroll(glm::vec2 delta) { Push(Kind::Scroll, 0, glm::vec3(delta, 0)); }
void InjectAcceleration(glm::vec3 g) { Push(Kind::Accel, 0, g); }

}  // namespace eng::input
