#pragma once

#include <functional>

namespace eng::ui {

// Puts the UI's frame work into the loop the first time a canvas or event system
// appears: the event system in the update phase (before component updates), canvas
// fitting and layout in the layout phase. Registers its own reset for teardown.
void EnsureHooks();

// Runs the layout phase now: fits root canvases to the screen and rebuilds the
// layouts that changed. Tests and tools call it outside the loop.
void UpdateCanvases();

// Called once per layout phase, after layouts, for components that need a final
// placement (scroll views clamping their content).
int AddLateLayoutCallback(std::function<void()> fn);
void RemoveLateLayoutCallback(int id);

}  // namespace eng::ui
