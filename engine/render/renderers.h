#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace eng::assets {
class Sprite;
}

namespace eng::render {

struct RendererRegistration;

// The mesh of its object: given from code, or described by template fields and built
// on first use ("nail", "plate", "box", "cylinder", "sphere", "quad").
class MeshFilter : public Component {
public:
    friend struct RendererRegistration;
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;

    // Shared between copies: a mesh is read-only once built.
    const std::shared_ptr<const Mesh>& GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    std::string shape_;
    std::vector<glm::vec2> outline_;
    std::vector<glm::vec2> holes_;
    glm::vec3 size_{1.0f};
    float thickness_ = 0.2f;
    float radius_ = 0.5f;
};

// Draws its object's mesh, submesh i with material slot i. Shared materials are the
// ones every renderer naming them uses; Materials() makes this renderer its own copies
// on first use. Property blocks override material values per slot without copies.
class MeshRenderer : public Component {
public:
    friend struct RendererRegistration;
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copies of its materials, made once.
    const std::vector<std::shared_ptr<Material>>& Materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Reads the block of a slot (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
    bool HasPropertyBlock(int slot) const;
    const MaterialPropertyBlock* PropertyBlock(int slot) const;

    // Layers come from the object; this switches drawing without disabling the component.
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }

    // The enabled renderers, in the order they were enabled.
    static const std::vector<MeshRenderer*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveNames() const;
    mutable std::vector<std::shared_ptr<Material>> shared_;
    std::vector<std::string> materialNames_;
    mutable bool namesResolved_ = false;
    bool ownCopies_ = false;
    mutable std::vector<MaterialPropertyBlock> blocks_;
    glm::vec4 color_{-1.0f};  // a template's tint for slot 0, through a block
    bool visible_ = true;
};

// A sprite standing in the 3D scene, 100 pixels to the unit.
class SpriteRenderer : public Component {
public:
    friend struct RendererRegistration;
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    const std::string& SpriteName() const { return sprite_; }
    void SetSpriteName(std::string name) { sprite_ = std::move(name); }
    // A loose picture (a background, say) drawn in place of the named sprite, at its
    // rectangle and pivot; null goes back to the name.
    const std::shared_ptr<const assets::Sprite>& Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<const assets::Sprite> picture) { picture_ = std::move(picture); }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    static const std::vector<SpriteRenderer*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string sprite_;
    std::shared_ptr<const assets::Sprite> picture_;
    glm::vec4 color_{1.0f};
    int sortingOrder_ = 0;
    float pixelsPerUnit_ = 100.0f;
};

// Registers the renderer components and their template fields.
void RegisterRenderComponents();

}  // namespace eng::render
