#pragma once

namespace Orvane {

// The two collection events: claims their controllers' Inits for start-up, answers the
// lobby's, the inventory's and the level flow's collection ports, hands the levels their
// collectibles and completes the events' gift packs.
void InstallCollections();

// The collection widgets and pages, for the page manager and templates.
void RegisterCollectionComponents();

}  // namespace Orvane
