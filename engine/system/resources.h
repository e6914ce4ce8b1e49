#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The read-only folder of resources built into the app, loaded at once by a
// path relative to it: "Config/Text" finds "Config/Text.json" (a path without
// extension matches any one file of that name; with several, the first by
// name). The root is set by the host, else GAME_RESOURCES_DIR, else
// $GAME_ASSET_ROOT/Resources, else assets/Resources under the working folder.
namespace eng::resources {

std::filesystem::path Root();
void SetRoot(std::filesystem::path root);

// Nothing for an absolute path, a path with "..", one that leads out of the
// root through a link, or one with no file.
std::optional<std::filesystem::path> Resolve(std::string_view path);
bool Exists(std::string_view path);
// The file's bytes (texts are UTF-8); nothing, with error set to what failed,
// when the path is refused or the file cannot be read.
std::optional<std::string> Load(std::string_view path, std::string* error = nullptr);

}  // namespace eng::resources
