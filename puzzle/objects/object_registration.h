#pragma once

namespace Orvane {

// Registers the level model's components by name with their template fields, so a
// compiled level template can be instantiated. Call once at start-up (and in tests).
void RegisterObjectComponents();

}  // namespace Orvane
