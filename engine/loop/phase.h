#pragma once

namespace eng {

// The fixed order of one frame. Modules hook their work into a phase; the
// loop knows nothing of scenes, routines or tweens itself.
enum class Phase {
    Pump,            // input snapshot, app events, host messages
    Async,           // asset loads and web replies completed on an earlier frame
    Start,           // start callbacks of components that have not started
    FixedUpdate,     // each fixed step: fixed update callbacks
    Physics,         // each fixed step: the physics world
    FixedResume,     // each fixed step: routines waiting for the next fixed step
    Update,          // update callbacks
    Routines,        // frame-spread routines and tasks
    Tweens,
    Destroy,         // deferred destroys
    Layout,
    Render,
    EndOfFrame,      // routines waiting for the end of the frame
    SceneLoad,       // a requested scene load is applied
    Count
};

}  // namespace eng
