#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace Orvane::testing {

// The text of a committed asset by its address, for copying into a test's asset root.
inline std::string ReadAsset(const std::string& address) {
    const char* root = std::getenv("GAME_ASSET_ROOT");
    std::ifstream in(std::string(root ? root : "assets") + "/" + address.substr(std::string("Assets/").size()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace Orvane::testing
