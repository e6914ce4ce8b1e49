#pragma once

namespace Orvane {

// The component classes of the small lobby features' pages and widgets, with their fields.
void RegisterLobbyPagesComponents();

}  // namespace Orvane
