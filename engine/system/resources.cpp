#include "engine/system/resources.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/lazy.h"
#include "engine/system/files.h"

namespace eng::resources {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& RootOverride() {
    static Lazy<std::optional<fs::path>> root;
    return root.Get();
}

// Relative, forward-slash paths only: nothing that could name a file outside the root.
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : fs::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

bool Inside(const fs::path& root, const fs::path& file) {
    std::error_code error;
    const fs::path realRoot = fs::canonical(root, error);
    if (error) return false;
    const fs::path realFile = fs::canonical(file, error);
    if (error) return false;
    auto r = realRoot.begin();
    auto f = realFile.begin();
    for (; r != realRoot.end(); ++r, ++f) {
        if (f == realFile.end() || *r != *f) return false;
    }
    return true;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

fs::path Root() {
    if (RootOverride()) return *RootOverride();
    if (const char* dir = std::getenv("GAME_RESOURCES_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* assets = std::getenv("GAME_ASSET_ROOT"); assets != nullptr && *assets != '\0') {
        return fs::path(assets) / "Resources";
    }
    return fs::path("assets") / "Resources";
}

void SetRoot(fs::path root) {
    RootOverride() = std::move(root);
}

std::optional<fs::path> Resolve(std::string_view path) {
    if (!IsSafeRelative(path)) return std::nullopt;
    const fs::path root = Root();
    const fs::path wanted = root / fs::path(path);
    std::optional<fs::path> found;
    if (IsFile(wanted)) {
        found = wanted;
    } else if (wanted.has_filename()) {
        // no exact file: look for the name with any extension beside it
        std::vector<fs::path> matches;
        std::error_code error;
        for (fs::directory_iterator it(wanted.parent_path(), error), end; !error && it != end; it.increment(error)) {
            const fs::path& candidate = it->path();
            if (candidate.stem() == wanted.filename() && candidate.has_extension() && IsFile(candidate)) {
                matches.push_back(candidate);
            }
        }
        if (!matches.empty()) found = *std::min_element(matches.begin(), matches.end());
    }
    if (!found || !Inside(root, *found)) return std::nullopt;
    return found;
}

bool Exists(std::string_view path) { return Resolve(path).has_value(); }

std::optional<std::string> Load(std::string_view path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error != nullptr) *error = "resource " + std::string(path) + ": " + why;
        return std::nullopt;
    };
    if (!IsSafeRelative(path)) return fail("refused (absolute, with \"..\" or a bad character)");
    const fs::path root = Root();
    const auto file = Resolve(path);
    // the file opened is checked again, so a link changed since Resolve cannot lead out of the
    // root; with nothing resolved, the exact name still tells what is there (a folder, a pipe)
    files::ReadResult read = files::ReadUnder(root, file ? *file : root / fs::path(path));
    if (!file) return fail(read.error.empty() ? "not a file under the root" : read.error);
    if (!read.bytes) return fail(read.error);
    return std::move(read.bytes);
}

}  // namespace eng::resources
