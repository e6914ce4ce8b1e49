#pragma once

namespace Orvane {

// Registers the page framework's components by name ("UIBase", "UIRoot") with their
// template fields. Start-up and tests call it after eng::ui::RegisterComponents.
void RegisterUIComponents();

// The address of the UI root's template: the "UIFrame" with its canvas, UI camera,
// event system, layers and overlays.
inline constexpr char kUIFrameTemplate[] = "Assets/Adr/Template/UI/UIFrame.template";

}  // namespace Orvane
