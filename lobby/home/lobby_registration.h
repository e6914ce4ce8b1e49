#pragma once

namespace Orvane {

// Every component class of the lobby by name: the page, its tabs and pager, the buttons.
void RegisterLobbyComponents();

}  // namespace Orvane
