#pragma once

namespace Orvane {

// Installs the whole game into the start-up's seams and the layers' locators: every
// feature's ports, its controller's Init and its page wiring. The desktop and headless apps
// and every play-through test call it once before StartGame (after the teardown, again), so
// what a test plays is what the game plays. A new feature adds its one install call here.
void InstallGame();

// The game folders' component classes by name (puzzle objects, game pages, tutorial, lobby,
// reward pages),
// which their installs register as their controllers come up. Tests that build templates
// without start-up call it after RegisterGame.
void RegisterGameComponents();

}  // namespace Orvane
