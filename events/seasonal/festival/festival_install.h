#pragma once

namespace Orvane {

// The festival: its start-up, the festival state the page table reads, and what the lobby,
// the shop and home building ask of it.
void InstallFestival();

}  // namespace Orvane
