#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/textures.h"

namespace eng::ui {
struct Sprite;
}

// Sprites by name from the atlases under "Assets/Adr/Atlas/": "Atlas/name", or a bare
// name looked up in every atlas there (in file-name order).
namespace eng::render::sprites {

inline constexpr const char* kAtlasFolder = "Assets/Adr/Atlas/";

struct Frame {
    TextureId texture = 0;
    glm::vec2 textureSize{0.0f};
    glm::vec4 rect{0.0f};  // pixels from the bottom-left corner
    glm::vec4 border{0.0f};
    glm::vec2 pivot{0.5f};
};

// Null for a name no atlas holds.
std::shared_ptr<const ui::Sprite> Resolve(const std::string& name);
// The pixels of a sprite the UI holds.
bool Find(const std::string& atlas, const std::string& name, Frame& out);
bool Find(const std::string& fullName, Frame& out);
// Makes Resolve the UI's sprite resolver.
void InstallResolver();
// Atlas names found under the folder.
std::vector<std::string> AtlasNames();

}  // namespace eng::render::sprites
