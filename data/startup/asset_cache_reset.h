#pragma once

#include <functional>
#include <string>

namespace Orvane {

// Wiping the downloaded assets of an older build, and the catalogue update. Each routine
// ends through its callback on a later frame; none stops the start-up.
struct AssetCacheReset {
    // true when the reset succeeded to the end (caches cleared and the asset system
    // initialised again); failures are logged as such, never as done.
    using Done = std::function<void(bool ok)>;

    static void CleanAssetCacheAndReinitialize(const std::string& oldVersion, Done done);
    // Start-up's check: when the stored engine version differs from `buildVersion`, resets
    // the caches and stores the new version only once the reset succeeded, so a failed one
    // is tried again next launch. `done` says whether the caches are fit for this build.
    static void ResetForEngineVersion(const std::string& buildVersion, Done done);
    // false at the first folder that could not be deleted (logged).
    static bool CleanAssetCacheDirectories();
    static void DoUpdateAssetCatalog(std::function<void()> done = nullptr);
    static bool ShouldCleanBundleCache() { return true; }
    static bool IsFastModeInEditor() { return false; }
};

}  // namespace Orvane
