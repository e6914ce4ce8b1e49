/*
 * Lists the levels the game ships, maps each one's kind and id to the path of its JSON source, and
 * reads and writes those files. AllLevels sets both the membership and the order; LoadAll follows
 * it, passing each path through LoadSource and ReadText to the parser ReadSource. Nothing is
 * cached, so each call reads the disk again.
 */
#include "tools/levelgen/level_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace levelgen {

std::vector<LevelKey> AllLevels(const std::string& root) {
    std::vector<LevelKey> out;
    for (int i = 1; i <= kNormalLevels; ++i) out.push_back({"normal", i});
    // one build level per normal home group (time-limited groups start at 10000)
    std::set<int> groups;
    // If the config can't be read or parsed, the list simply has no build levels. Parsing with
    // exceptions off gives a discarded value, which is_object() rejects. The set drops repeated
    // groups and sorts the rest, so the order doesn't depend on the order of the rows.
    std::string text;
    if (ReadText(root + "/assets/Adr/Config/Game_BuildCfg.json", text)) {
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("game_build"))
            for (const auto& row : j["game_build"])
                if (row.value("group", 0) > 0 && row.value("group", 0) < 10000) groups.insert(row.value("group", 0));
    }
    for (const int g : groups) out.push_back({"build", g});
    for (int i = 1; i <= kEasterLevels; ++i) out.push_back({"easter", i});
    return out;
}

std::string SourcePath(const std::string& root, const LevelKey& key) {
    char name[32];
    // Level 41 of kind "normal" becomes L0041.json; a kind other than build or easter also gets
    // the L.
    std::snprintf(name, sizeof name, "%c%04d.json", key.kind == "build" ? 'B' : key.kind == "easter" ? 'E' : 'L', key.id);
    return root + "/tools/levelgen/levels/" + key.kind + "/" + name;
}

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool LoadSource(const std::string& path, Source& out, std::string* error) {
    std::string text;
    if (!ReadText(path, text)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    if (!ReadSource(text, out, error)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

// Stops at the first source that fails, leaving in `out` the levels read before it.
bool LoadAll(const std::string& root, std::vector<Source>& out, std::string* error) {
    out.clear();
    for (const auto& key : AllLevels(root)) {
        Source s;
        if (!LoadSource(SourcePath(root, key), s, error)) return false;
        out.push_back(std::move(s));
    }
    return true;
}

}  // namespace levelgen
