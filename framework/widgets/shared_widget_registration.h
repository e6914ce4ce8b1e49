#pragma once

namespace Orvane {

// Registers the fly, counter, bubble, tips, motion and animator widgets by name,
// with their template fields. Call beside RegisterWidgetComponents.
void RegisterSharedWidgetComponents();

}  // namespace Orvane
