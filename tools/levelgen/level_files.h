#pragma once

// Where the level sources live and which levels the game ships.

#include <string>
#include <vector>

#include "tools/levelgen/source.h"

namespace levelgen {

inline constexpr int kNormalLevels = 600;
inline constexpr int kEasterLevels = 20;

struct LevelKey {
    std::string kind;
    int id;
};

// Every level: the normal chain, a build level per normal home group, the Easter levels.
std::vector<LevelKey> AllLevels(const std::string& root);
std::string SourcePath(const std::string& root, const LevelKey& key);
bool LoadSource(const std::string& path, Source& out, std::string* error);
bool LoadAll(const std::string& root, std::vector<Source>& out, std::string* error);
bool ReadText(const std::string& path, std::string& out);
bool WriteText(const std::string& path, const std::string& text);

}  // namespace levelgen
