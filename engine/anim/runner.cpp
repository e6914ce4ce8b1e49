#include "engine/anim/runner.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace eng::anim::detail {

namespace {

struct List {
    std::vector<Ticker*> items;  // null: left during a pass, compacted after it
    bool running = false;
    bool holes = false;
};

struct State {
    std::array<List, 2> lists;
    bool hooked = false;
    std::array<int, 2> hookIds{};
    bool teardownRegistered = false;
    std::int64_t lastFrameSeen = 0;
};

State& S() {
    static State state;
    return state;
}

List& ListOf(Stage stage) { return S().lists[static_cast<size_t>(stage)]; }

}  // namespace

struct Pass {
    static void Run(Stage stage) {
        auto& s = S();
        s.lastFrameSeen = Time::FrameCount();
        List& list = ListOf(stage);
        list.running = true;
        const float dt = Time::DeltaTime();
        const float unscaled = Time::UnscaledDeltaTime();
        // joiners during the pass are appended and first run next frame
        const size_t count = list.items.size();
        for (size_t i = 0; i < count; ++i) {
            Ticker* t = list.items[i];
            if (t == nullptr) continue;
            try {
                t->Tick(dt, unscaled);
            } catch (const std::exception& e) {
                log::Error(std::string("animation step failed: ") + e.what());
            } catch (...) {
                log::Error("animation step failed");
            }
        }
        list.running = false;
        if (list.holes) Compact(list);
    }

    static void Forget() {
        for (auto& list : S().lists) {
            for (Ticker* t : list.items) {
                if (t != nullptr) t->slot_ = -1;
            }
        }
    }

    static void Compact(List& list) {
        size_t out = 0;
        for (Ticker* t : list.items) {
            if (t == nullptr) continue;
            t->slot_ = static_cast<int>(out);
            list.items[out++] = t;
        }
        list.items.resize(out);
        list.holes = false;
    }
};

namespace {

// The only place this module meets the loop: a loop reset drops the hooks, and the
// clock going back tells us to add them again.
void EnsureHooked() {
    auto& s = S();
    if (s.hooked && Time::FrameCount() < s.lastFrameSeen) s.hooked = false;
    if (!s.hooked) {
        s.hooked = true;
        s.lastFrameSeen = Time::FrameCount();
        s.hookIds = {loop::AddHook(Phase::Update, [] { Pass::Run(Stage::Update); }, 100),
                     loop::AddHook(Phase::Tweens, [] { Pass::Run(Stage::Late); }, 100)};
    }
    if (!s.teardownRegistered) {
        s.teardownRegistered = true;
        teardown::Register([] {
            auto& st = S();
            // after a loop reset the ids are no longer ours to remove
            if (st.hooked && Time::FrameCount() >= st.lastFrameSeen) {
                for (int id : st.hookIds) loop::RemoveHook(id);
            }
            Pass::Forget();
            st = State{};
        });
    }
}

}  // namespace

Ticker::~Ticker() { Leave(); }

void Ticker::Join(Stage stage) {
    EnsureHooked();
    if (slot_ >= 0) return;
    stage_ = stage;
    List& list = ListOf(stage);
    slot_ = static_cast<int>(list.items.size());
    list.items.push_back(this);
}

void Ticker::Leave() {
    if (slot_ < 0) return;
    List& list = ListOf(stage_);
    const auto index = static_cast<size_t>(slot_);
    slot_ = -1;
    if (index >= list.items.size() || list.items[index] != this) return;
    if (list.running) {
        list.items[index] = nullptr;
        list.holes = true;
        return;
    }
    Ticker* last = list.items.back();
    list.items.pop_back();
    if (last == this) return;
    list.items[index] = last;
    last->slot_ = static_cast<int>(index);
}

}  // namespace eng::anim::detail
