#include "engine/loop/loop.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"

namespace eng {

namespace {

struct Hook {
    int id;
    int order;
    // shared, so a running hook stays alive when it removes itself, without copying it
    std::shared_ptr<const std::function<void()>> fn;
};

struct LoopState {
    std::array<std::vector<Hook>, static_cast<size_t>(Phase::Count)> hooks;
    // id lists reused from frame to frame, so a steady frame does not allocate
    std::array<std::vector<int>, static_cast<size_t>(Phase::Count)> running;
    int nextHookId = 1;
    Phase current = Phase::Count;

    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realTime = 0.0;
    float fixedAccumulator = 0.0f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
    bool multiTouch = true;
    int qualityLevel = 0;
};

LoopState& S() {
    static LoopState state;
    return state;
}

// outside LoopState: a Reset must not wind it back
std::uint64_t g_generation = 1;

void RunPhase(Phase phase) {
    auto& s = S();
    s.current = phase;
    auto& list = s.hooks[static_cast<size_t>(phase)];
    // copy the ids first: hooks may add or remove hooks of this phase while it runs.
    // The list is taken out while in use, so a nested Step cannot overwrite it.
    std::vector<int> ids = std::move(s.running[static_cast<size_t>(phase)]);
    ids.clear();
    for (auto& h : list) ids.push_back(h.id);
    for (int id : ids) {
        auto& now = s.hooks[static_cast<size_t>(phase)];
        auto it = std::find_if(now.begin(), now.end(), [id](const Hook& h) { return h.id == id; });
        if (it == now.end()) continue;
        const auto fn = it->fn;  // the hook may remove itself
        Guarded("loop hook", *fn);
    }
    s.running[static_cast<size_t>(phase)] = std::move(ids);
}

}  // namespace

namespace loop {

void Step(float dt) {
    auto& s = S();
    if (dt < 0.0f) dt = 0.0f;
    float clipped = std::min(dt, Time::kMaximumDeltaTime);
    s.unscaledDelta = clipped;
    s.delta = clipped * s.timeScale;
    s.realTime += dt;
    s.unscaledTime += clipped;
    s.time += s.delta;
    ++s.frameCount;

    RunPhase(Phase::Pump);
    RunPhase(Phase::Async);
    RunPhase(Phase::Start);

    s.fixedAccumulator += s.delta;
    while (s.fixedAccumulator >= Time::kFixedDeltaTime - 1e-6f) {
        s.fixedAccumulator -= Time::kFixedDeltaTime;
        s.inFixedStep = true;
        RunPhase(Phase::FixedUpdate);
        RunPhase(Phase::Physics);
        RunPhase(Phase::FixedResume);
        s.inFixedStep = false;
    }
    if (s.fixedAccumulator < 0.0f) s.fixedAccumulator = 0.0f;

    for (Phase p : {Phase::Update, Phase::Routines, Phase::Tweens, Phase::Destroy, Phase::Layout, Phase::Render,
                    Phase::EndOfFrame, Phase::SceneLoad}) {
        RunPhase(p);
    }
    s.current = Phase::Count;
}

int AddHook(Phase phase, std::function<void()> hook, int order) {
    auto& s = S();
    auto& list = s.hooks[static_cast<size_t>(phase)];
    int id = s.nextHookId++;
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const Hook& h) { return o < h.order; });
    list.insert(pos, Hook{id, order, std::make_shared<const std::function<void()>>(std::move(hook))});
    return id;
}

void RemoveHook(int id) {
    for (auto& list : S().hooks) {
        auto it = std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
        list.erase(it, list.end());
    }
}

Phase CurrentPhase() { return S().current; }

void Reset() {
    S() = LoopState{};
    ++g_generation;
}

std::uint64_t Generation() { return g_generation; }

void ModuleHooks::Add(Phase phase, std::function<void()> hook, int order) {
    if (!Current()) Forget();
    ids_.push_back(AddHook(phase, std::move(hook), order));
    generation_ = g_generation;
    hooked_ = true;
}

void ModuleHooks::Remove() {
    if (Current()) {
        for (int id : ids_) RemoveHook(id);
    }
    Forget();
}

void ModuleHooks::Forget() {
    ids_.clear();
    hooked_ = false;
}

}  // namespace loop

float Time::DeltaTime() { return S().inFixedStep ? kFixedDeltaTime : S().delta; }
float Time::UnscaledDeltaTime() { return S().inFixedStep ? kFixedDeltaTime : S().unscaledDelta; }
double Time::TimeSinceStart() { return S().time; }
double Time::UnscaledTimeSinceStart() { return S().unscaledTime; }
double Time::RealTimeSinceStart() { return S().realTime; }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale < 0.0f ? 0.0f : scale; }
std::int64_t Time::FrameCount() { return S().frameCount; }
bool Time::InFixedStep() { return S().inFixedStep; }
int Time::TargetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Time::MultiTouchEnabled() { return S().multiTouch; }
void Time::SetMultiTouchEnabled(bool on) { S().multiTouch = on; }
int Time::QualityLevel() { return S().qualityLevel; }
void Time::SetQualityLevel(int level) { S().qualityLevel = level; }

}  // namespace eng
