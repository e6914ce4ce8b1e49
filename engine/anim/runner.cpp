/*
 * Runs the module's tickers in two lists, one per stage, each driven by its own loop phase. Join
 * appends a ticker and stores its index in slot_, which lets Leave find it without a search.
 * During a pass, entries are nulled instead of moved, and Compact closes the gaps afterwards.
 * Whatever moves an entry must update its slot_.
 */
#include "engine/anim/runner.h"

#include <array>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace eng::anim::detail {

namespace {

// While running is set, existing entries must keep their index, as the pass walks the list by
// position.
struct List {
    std::vector<Ticker*> items;  // null: left during a pass, compacted after it
    bool running = false;
    bool holes = false;
};

struct State {
    std::array<List, 2> lists;
    loop::ModuleHooks hooks;
    ~State();
};

void RunStage(Stage stage);

// The only place this module meets the loop: on every entry, so the hooks come back
// after any loop reset.
State& S() {
    static Lazy<State> state;
    State& s = state.Get();
    s.hooks.Ensure([](loop::ModuleHooks& h) {
        h.Add(
            Phase::Update, [] { RunStage(Stage::Update); }, 100);
        h.Add(
            Phase::Tweens, [] { RunStage(Stage::Late); }, 100);
    });
    return s;
}

List& ListOf(Stage stage) {
    // The enum value is the list index, so a further stage needs a larger array as well as a hook
    // in S.
    return S().lists[static_cast<size_t>(stage)];
}

}  // namespace

struct Pass {
    static void Run(Stage stage) {
        List& list = ListOf(stage);
        list.running = true;
        const float dt = Time::DeltaTime();
        const float unscaled = Time::UnscaledDeltaTime();
        // joiners during the pass are appended and first run next frame
        const size_t count = list.items.size();
        for (size_t i = 0; i < count; ++i) {
            // Read by index because a Join inside Tick may reallocate the vector. After Tick the
            // pointer is not used again, as the ticker may have been destroyed.
            Ticker* t = list.items[i];
            if (t == nullptr) continue;
            Guarded("animation step", [&] { t->Tick(dt, unscaled); });
        }
        list.running = false;
        if (list.holes) Compact(list);
    }

    static void Forget(std::array<List, 2>& lists) {
        for (auto& list : lists) {
            for (Ticker* t : list.items) {
                // With the slot reset, a ticker that outlives this state returns early from Leave
                // and doesn't bring the state back.
                if (t != nullptr) t->slot_ = -1;
            }
        }
    }

    static void Compact(List& list) {
        size_t out = 0;
        for (Ticker* t : list.items) {
            if (t == nullptr) continue;
            t->slot_ = static_cast<int>(out);
            // Writing in place works because out never passes the read position; the order is
            // kept.
            list.items[out++] = t;
        }
        list.items.resize(out);
        list.holes = false;
    }
};

namespace {

void RunStage(Stage stage) {
    Pass::Run(stage);
}

State::~State() {
    hooks.Remove();
    Pass::Forget(lists);
}

}  // namespace

Ticker::~Ticker() {
    Leave();
}

void Ticker::Join(Stage stage) {
    List& list = ListOf(stage);  // also puts the hooks back after a loop reset
    // A joined ticker keeps its first stage, even if another is passed.
    if (slot_ >= 0) return;
    stage_ = stage;
    slot_ = static_cast<int>(list.items.size());
    list.items.push_back(this);
}

void Ticker::Leave() {
    if (slot_ < 0) return;
    List& list = ListOf(stage_);
    const auto index = static_cast<size_t>(slot_);
    slot_ = -1;
    // A slot that doesn't match the current list must not remove somebody else's entry.
    if (index >= list.items.size() || list.items[index] != this) return;
    if (list.running) {
        list.items[index] = nullptr;
        list.holes = true;
        return;
    }
    Ticker* last = list.items.back();
    list.items.pop_back();
    if (last == this) return;
    // Outside a pass the last entry fills the gap: when A leaves [A, B, C], the list becomes [C,
    // B] and C gets slot 0.
    list.items[index] = last;
    last->slot_ = static_cast<int>(index);
}

}  // namespace eng::anim::detail
