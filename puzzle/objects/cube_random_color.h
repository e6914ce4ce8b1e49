#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace eng::render {
class Material;
class MeshRenderer;
}  // namespace eng::render

namespace Orvane {

// Marks a plate whose colour is drawn anew at every play from a material group (the game
// manager's cube colours), in levels whose row asks for random colours.
class CubeRandomColor : public eng::Component {
public:
    int randomIndex = 0;  // 0 puts a two-colour group's base second
    int randomGroup = 0;

    // Puts the drawn colour on its own renderer.
    void Init(const std::vector<std::shared_ptr<eng::render::Material>>& mats);
    eng::render::MeshRenderer* MeshRenderer() const { return meshRenderer_; }

private:
    eng::render::MeshRenderer* meshRenderer_ = nullptr;
};

}  // namespace Orvane
