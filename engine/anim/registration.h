#pragma once

namespace eng::anim {

// Registers the animation components by class name with their template fields
// (docs/anim.md). Static state the teardown clears: start-up and each test call it.
void RegisterComponents();

}  // namespace eng::anim
