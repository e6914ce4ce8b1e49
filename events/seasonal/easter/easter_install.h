#pragma once

namespace Orvane {

// The Easter event: claims its controller's Init for start-up, answers the level flow's, the
// lobby's and home building's Easter ports and completes the two Easter gifts in the shop's commit.
void InstallEaster();

// The Easter pages, for the page manager and the templates.
void RegisterEasterComponents();

}  // namespace Orvane
