#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset.h"

// Assets by address. An address is "Assets/" followed by a path under the asset root:
// "Assets/Adr/Config/Game_LevelCfg.json" is the file <root>/Adr/Config/Game_LevelCfg.json.
// The root is GAME_ASSET_ROOT when set, else "assets" in the working directory.
// Addresses that would leave the root (".." or "." segments, empty segments,
// backslashes, anything not starting with "Assets/", links pointing outside) fail to load.
//
// Loads complete in the Async phase of a later frame, never inside the call that asked,
// even when the asset is already cached. Every load counts one reference on its
// address until it is released; the cache forgets an asset when its count reaches 0.
namespace eng::assets {

enum class Status { None, Succeeded, Failed };
const char* StatusName(Status status);

namespace detail {
struct LoadOp;
struct Operation;
}  // namespace detail

class LoadHandle {
public:
    LoadHandle() = default;

    // False for a default handle.
    bool IsValid() const { return op_ != nullptr; }
    Status GetStatus() const;
    bool IsDone() const { return GetStatus() != Status::None; }
    const std::string& Address() const;
    // Why the load failed; "" otherwise.
    const std::string& Error() const;

    // Null until the load succeeded.
    std::shared_ptr<Asset> Result() const;
    // The result as T, or null when it is another kind. A picture answers both as
    // Texture and as Sprite (the whole picture).
    template <typename T>
    std::shared_ptr<T> ResultAs() const {
        auto asset = Result();
        if constexpr (std::is_same_v<T, Sprite>) {
            if (auto texture = std::dynamic_pointer_cast<Texture>(asset)) return texture->WholeSprite();
        }
        return std::dynamic_pointer_cast<T>(asset);
    }

    // Runs once, on the main thread, in the Async phase of the frame the load completes.
    // Added after completion, it runs in the next frame's Async phase. An exception
    // it throws is logged. A released handle calls nothing more.
    void OnCompleted(std::function<void(const LoadHandle&)> callback) const;

    friend bool operator==(const LoadHandle& a, const LoadHandle& b) { return a.op_ == b.op_; }

private:
    friend struct Access;
    explicit LoadHandle(std::shared_ptr<detail::LoadOp> op) : op_(std::move(op)) {}
    std::shared_ptr<detail::LoadOp> op_;
};

LoadHandle LoadAsync(std::string_view address);
// Gives back the handle's reference. Releasing a pending handle cancels its callbacks.
// A second release of the same handle is ignored (and logged).
void Release(const LoadHandle& handle);
// Outstanding (not released) pending or succeeded loads of the address.
int RefCount(std::string_view address);
bool IsCached(std::string_view address);

// For boot code and scene builders that cannot wait a frame: the asset now, from the
// cache or the file, without taking a reference. Null on failure (error set).
std::shared_ptr<Asset> LoadNow(std::string_view address, std::string* error = nullptr);

// The file an address names, or empty (error set) for an address that is refused.
std::filesystem::path ResolveAddress(std::string_view address, std::string* error = nullptr);
// Aliases of the atlas extension (".spriteatlas", ".spriteatlasv2") read as ".atlas".
std::string CanonicalAddress(std::string_view address);
Kind KindOfAddress(std::string_view address);

std::filesystem::path Root();
// Overrides the root until the next teardown; empty goes back to the default.
void SetRoot(std::filesystem::path root);

// Kinds are told by extension. A loader turns the file's bytes into an asset, or
// answers null with error set. A lister names the addresses an asset depends on
// (for pre-download). Loaders are code, not world state: they survive the teardown.
struct LoadRequest {
    std::string address;
    std::filesystem::path path;
    std::string bytes;
};
using Loader = std::function<std::shared_ptr<Asset>(const LoadRequest& request, std::string& error)>;
using DependencyLister = std::function<std::vector<std::string>(const LoadRequest& request)>;
// extension with its dot, e.g. ".template"; a later registration replaces the earlier.
void RegisterLoader(std::string extension, Kind kind, Loader loader, DependencyLister dependencies = {});

// The asset system's own work: pre-download, catalogue, cache. Each answers a handle
// that completes in a later frame; poll it or add a callback.
struct Locator {
    std::string id;
    std::vector<std::string> keys;
};

class Operation {
public:
    Operation() = default;
    bool IsValid() const { return op_ != nullptr; }
    Status GetStatus() const;
    bool IsDone() const { return GetStatus() != Status::None; }
    // 0..1; 1 once done.
    float PercentComplete() const;
    const std::string& Error() const;

    // Results, by operation: CheckForCatalogUpdates fills Catalogs, UpdateCatalogs
    // fills Locators, GetDownloadSize fills DownloadSize.
    const std::vector<std::string>& Catalogs() const;
    const std::vector<Locator>& Locators() const;
    std::int64_t DownloadSize() const;

    void OnCompleted(std::function<void(const Operation&)> callback) const;

private:
    friend struct Access;
    explicit Operation(std::shared_ptr<detail::Operation> op) : op_(std::move(op)) {}
    std::shared_ptr<detail::Operation> op_;
};

// Makes sure the address and everything it depends on are on the device. The content
// ships with the game, so this checks one file per frame; percent moves as it goes.
// Fails when any of them is missing or refused.
Operation DownloadDependencies(std::string_view address);
Operation DownloadDependencies(const std::vector<std::string>& keys);
// Bytes still to download for the keys (0 for shipped content).
Operation GetDownloadSize(const std::vector<std::string>& keys);
// Reads the root setting again and forgets what was downloaded; the cache stays.
Operation Initialize();
// Names of catalogues with a newer version; none for shipped content.
Operation CheckForCatalogUpdates();
Operation UpdateCatalogs(const std::vector<std::string>& catalogs);
// Forgets downloaded content of every catalogue.
Operation CleanBundleCache();
// Forgets downloaded content at once; true when nothing stood in the way.
bool ClearDownloadCache();
// Drops the handle's callbacks; the operation itself is not undone.
void Release(const Operation& operation);

// Folders the asset system keeps downloads in, under the data and cache paths.
inline constexpr const char* kPackageFolderName = "asset_packages";
inline constexpr const char* kSystemFolderName = "asset_system";

}  // namespace eng::assets
