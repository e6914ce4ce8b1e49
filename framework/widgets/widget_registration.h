#pragma once

namespace Orvane {

// Registers the widget classes by name with their template fields ("AButton",
// "AToggle", "AText", "AItemList", "AVirtualScrollView", "RedPointItem", "ARedDot"). Cell classes of
// lists register themselves. Call after eng::ui::RegisterComponents.
void RegisterWidgetComponents();

}  // namespace Orvane
