/*
 * Puts the drawn materials on a plate's renderer and drops the tint override of slot 0. ItemObj
 * calls Init before it records the plate's ordinary look, so that look includes the drawn colour.
 */
#include "puzzle/objects/cube_random_color.h"

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"

namespace Orvane {

void CubeRandomColor::Init(const std::vector<std::shared_ptr<eng::render::Material>>& mats) {
    meshRenderer_ = GetGameObject()->GetComponent<eng::render::MeshRenderer>();
    if (!meshRenderer_) return;
    meshRenderer_->SetSharedMaterials(mats);
    // the model's tint would paint over the drawn colour
    eng::render::MaterialPropertyBlock block;
    meshRenderer_->GetPropertyBlock(block, 0);
    if (!block.Has("_Color")) return;
    block.Remove("_Color");
    meshRenderer_->SetPropertyBlock(block, 0);
}

}  // namespace Orvane
