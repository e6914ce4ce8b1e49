#pragma once

#include <filesystem>
#include <string>

namespace eng::paths {

// Where the app keeps what must last (the store, saves): GAME_DATA_DIR, else
// $HOME/.local/share/<app name>. Created when first asked for.
std::filesystem::path Data();
// Where it keeps what may be thrown away (downloads): GAME_CACHE_DIR, else
// the "cache" folder inside the data folder.
std::filesystem::path Cache();

// Tests point both somewhere of their own.
void SetData(std::filesystem::path path);
void SetCache(std::filesystem::path path);

struct DeleteResult {
    bool ok = false;
    bool existed = false;  // ok with existed false: there was nothing to delete
    std::string error;
};

// Deletes a folder and everything in it. Refuses an empty path, a file, the
// file-system root, the home folder and the working folder (or any folder
// holding one of them), which no cache clean-up ever means.
DeleteResult DeleteFolder(const std::filesystem::path& path);

}  // namespace eng::paths
