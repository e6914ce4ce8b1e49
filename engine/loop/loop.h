#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/loop/phase.h"

namespace eng::loop {

// Runs one frame of dt seconds (unscaled) through every phase in order.
void Step(float dt);

// Adds work to a phase. Lower order runs first; equal orders run in the order added.
// Returns an id for RemoveHook. Hooks may add or remove hooks while running.
int AddHook(Phase phase, std::function<void()> hook, int order = 0);
void RemoveHook(int id);

// The phase running now, or Phase::Count between frames.
Phase CurrentPhase();

// Puts the clock and settings back to start-up values and drops every hook.
void Reset();

// Grows by one with every Reset. A hook id is only good in the generation it was added in.
std::uint64_t Generation();

// The loop hooks of one module. Modules add theirs on first use; a Reset drops every hook, so
// Ensure adds them again in the next generation, and Remove leaves alone the ids of an earlier
// generation (they may belong to another module by now).
//
//   static loop::ModuleHooks hooks;
//   hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Tweens, UpdateAll); });   // on each use
//   hooks.Remove();                                                                  // teardown
class ModuleHooks {
public:
    // Runs add(*this) unless this module's hooks are in the loop now; true if it ran.
    template <typename F>
    bool Ensure(F&& add) {
        if (Current()) return false;
        Forget();
        add(*this);
        return true;
    }
    void Add(Phase phase, std::function<void()> hook, int order = 0);
    // True while the hooks added are in the loop (none added counts as not hooked).
    bool Current() const { return hooked_ && generation_ == Generation(); }
    void Remove();

private:
    void Forget();
    std::vector<int> ids_;
    std::uint64_t generation_ = 0;
    bool hooked_ = false;
};

}  // namespace eng::loop
