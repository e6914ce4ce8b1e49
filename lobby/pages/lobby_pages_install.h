#pragma once

namespace Orvane {

// The small lobby features (sign-in, skins, profile, ranking, album, settings, language):
// claims their controllers' Inits for start-up, answers the lobby's ports for them and
// feeds them each normal win.
void InstallLobbyPages();

}  // namespace Orvane
