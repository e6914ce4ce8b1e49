#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Reading a file that must lie under a root folder (assets, built-in resources).
namespace eng::files {

struct ReadResult {
    std::optional<std::string> bytes;
    std::string error;  // what failed, for the log
};

// Opens path (links followed), then checks the file that was opened: a regular
// file whose real place lies under root. The check is made on the open file, so
// a link swapped or created after any earlier look cannot lead the read out of
// the root. A folder, a pipe, a file without permission or a failed read each
// say so in error.
ReadResult ReadUnder(const std::filesystem::path& root, const std::filesystem::path& path);

namespace test_hooks {
// Runs just before ReadUnder opens a file, where a link swapped by someone else
// would do most harm; empty removes it. Undone by the teardown.
void SetBeforeOpen(std::function<void(const std::filesystem::path&)> hook);
}  // namespace test_hooks

}  // namespace eng::files
