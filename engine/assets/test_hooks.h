#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"

// Test hooks of the asset system. All are undone by the teardown.
namespace eng::assets::test_hooks {

// Loads complete in the Async phase of the n-th frame after the request (default 1;
// less than 1 reads as 1). The per-address form wins over the global one.
void SetLatencyFrames(int frames);
void SetLatencyFrames(std::string_view address, int frames);

// Loads and pre-downloads of the address fail (or stop failing) from now on.
void FailAddress(std::string_view address, bool fail = true);

enum class OperationKind { Initialize, CheckForCatalogUpdates, UpdateCatalogs, GetDownloadSize, CleanBundleCache };
// The next operations of the kind fail with the error; an empty error stops that.
void FailOperation(OperationKind kind, std::string error);

// CheckForCatalogUpdates reports these catalogues (the locator ids), and
// UpdateCatalogs answers these locators, until changed.
void SetCatalogUpdate(std::vector<Locator> locators);
// GetDownloadSize counts this many bytes for the key.
void SetDownloadSize(std::string_view key, std::int64_t bytes);

}  // namespace eng::assets::test_hooks
