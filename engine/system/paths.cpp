#include "engine/system/paths.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/lazy.h"
#include "engine/system/device.h"

namespace eng::paths {

namespace fs = std::filesystem;

namespace {

struct Overrides {
    std::optional<fs::path> data;
    std::optional<fs::path> cache;
};

Overrides& Current() {
    static Lazy<Overrides> overrides;
    return overrides.Get();
}

std::optional<fs::path> FromEnv(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

std::string AppFolderName() {
    std::string name = app::Name();
    // the name becomes one folder: nothing that could climb out of it
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return "game";
    return name;
}

fs::path Created(fs::path path) {
    std::error_code error;
    fs::create_directories(path, error);  // a failure shows when the folder is used
    return path;
}

fs::path Normal(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) absolute = fs::absolute(path, error).lexically_normal();
    // "a/b/" and "a/b" are the same folder
    if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path()) {
        absolute = absolute.parent_path();
    }
    return absolute;
}

// Whether `inner` is `outer` or lies inside it.
bool Holds(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

}  // namespace

fs::path Data() {
    if (Current().data) return Created(*Current().data);
    if (auto env = FromEnv("GAME_DATA_DIR")) return Created(*env);
    const auto home = FromEnv("HOME");
    const fs::path base = home ? *home / ".local" / "share" : fs::temp_directory_path();
    return Created(base / AppFolderName());
}

fs::path Cache() {
    if (Current().cache) return Created(*Current().cache);
    if (auto env = FromEnv("GAME_CACHE_DIR")) return Created(*env);
    return Created(Data() / "cache");
}

void SetData(fs::path path) { Current().data = std::move(path); }
void SetCache(fs::path path) { Current().cache = std::move(path); }

DeleteResult DeleteFolder(const fs::path& path) {
    DeleteResult result;
    if (path.empty()) {
        result.error = "empty path";
        return result;
    }
    const fs::path target = Normal(path);
    std::vector<fs::path> guarded = {target.root_path()};
    if (const auto home = FromEnv("HOME")) guarded.push_back(Normal(*home));
    std::error_code error;
    guarded.push_back(Normal(fs::current_path(error)));
    for (const auto& keep : guarded) {
        if (!keep.empty() && Holds(target, keep)) {
            result.error = "refusing to delete " + target.string();
            return result;
        }
    }
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        result.ok = true;
        return result;
    }
    if (status.type() != fs::file_type::directory) {
        result.error = "not a folder: " + path.string();
        return result;
    }
    result.existed = true;
    fs::remove_all(path, error);
    if (error) {
        result.error = error.message();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace eng::paths
