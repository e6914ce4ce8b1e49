#pragma once

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/pages/guide_queries.h"

namespace Orvane::testing {

// The text of a committed asset by its address, for copying into a test's asset root.
inline std::string ReadAsset(const std::string& address) {
    const char* root = std::getenv("GAME_ASSET_ROOT");
    std::ifstream in(std::string(root ? root : "assets") + "/" + address.substr(std::string("Assets/").size()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A tutorial whose due steps a test names; the steps the pages start are recorded in `shown`.
struct ScriptedGuide : GuideQueries {
    ScriptedGuide(std::function<bool(int)> due, std::vector<int>& shown) : due(std::move(due)), shown(shown) {}
    bool IsShowGuide(int type) const override { return due(type); }
    void ShowGuide(int type) override { shown.push_back(type); }
    std::function<bool(int)> due;
    std::vector<int>& shown;
};

inline void InstallScriptedGuide(std::function<bool(int)> due, std::vector<int>& shown) {
    PuzzlePorts::Install<GuideQueries>(std::make_shared<ScriptedGuide>(std::move(due), shown));
}

}  // namespace Orvane::testing
