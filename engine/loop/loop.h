#pragma once

#include <functional>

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

}  // namespace eng::loop
