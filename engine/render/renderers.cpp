/*
 * Keeps the lists of enabled mesh and sprite renderers, builds meshes from template fields, and
 * manages a mesh renderer's materials and property blocks. Template values sit in plain members
 * until they are needed: the first GetMesh() builds the shape, and the first material or block
 * query looks up the material names. Both results are cached in mutable members, so const getters
 * can fill them. Values given from code before that point take precedence over the template's.
 */
#include "engine/render/renderers.h"

#include "engine/render/render.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"

namespace eng::render {

namespace {
// Each renderer type T gets its own static list, created through Lazy.
template <typename T>
std::vector<T*>& EnabledList() {
    static Lazy<std::vector<T*>> list;
    return list.Get();
}

template <typename T>
void Forget(T* self) {
    auto& v = EnabledList<T>();
    // Erasing by remove keeps the remaining renderers in the order they were enabled, and does
    // nothing when self is not listed.
    v.erase(std::remove(v.begin(), v.end(), self), v.end());
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledList<MeshRenderer>(); }
// a loop reset drops the render hook; the next renderer to show puts it back
void MeshRenderer::OnEnable() {
    EnabledList<MeshRenderer>().push_back(this);
    EnsureHooked();
}
void MeshRenderer::OnDisable() { Forget(this); }
const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() { return EnabledList<SpriteRenderer>(); }
void SpriteRenderer::OnEnable() {
    EnabledList<SpriteRenderer>().push_back(this);
    EnsureHooked();
}
void SpriteRenderer::OnDisable() { Forget(this); }

const std::shared_ptr<const Mesh>& MeshFilter::GetMesh() const {
    // A mesh that was set or already built wins over the shape; with neither mesh nor shape the
    // result is a null pointer.
    if (mesh_ || shape_.empty()) return mesh_;
    Mesh m;
    if (shape_ == "nail") {
        m = meshes::Nail();
    } else if (shape_ == "plate") {
        meshes::PlateShape p;
        // Fewer than three points enclose no area, so the plate falls back to a rectangle of
        // size_.x by size_.y.
        p.outline = outline_.size() >= 3 ? outline_ : meshes::RectOutline(glm::vec2(size_));
        p.holes = holes_;
        p.thickness = thickness_;
        m = meshes::Plate(p);
    } else if (shape_ == "box") {
        m = meshes::Box(size_);
    } else if (shape_ == "cylinder") {
        m = meshes::Cylinder(radius_, size_.y);
    } else if (shape_ == "sphere") {
        m = meshes::Sphere(radius_);
    } else if (shape_ == "quad") {
        m = meshes::Quad(glm::vec2(size_));
    } else {
        log::Warning("MeshFilter: unknown shape " + shape_);
    }
    // An unknown shape caches a default-constructed Mesh, so the warning is not repeated on later
    // calls.
    mesh_ = std::make_shared<const Mesh>(std::move(m));
    return mesh_;
}

void MeshRenderer::ResolveNames() const {
    if (namesResolved_) return;
    namesResolved_ = true;
    // the template's tint goes in a block, so the shared material stays untouched
    if (color_.r >= 0.0f && blocks_.empty()) {
        // A negative red, the default, means no tint. Blocks already set from code are kept and
        // the tint is not applied over them.
        blocks_.resize(1);
        blocks_[0].SetColor("_Color", color_);
    }
    if (!shared_.empty() || materialNames_.empty()) return;
    for (const std::string& name : materialNames_) {
        auto m = materials::Get(name);
        if (!m) log::Warning("MeshRenderer: no material named " + name);
        // A missing material still fills its slot, with "Lit", so later names keep their index and
        // match their submesh.
        shared_.push_back(m ? m : materials::Get("Lit"));
    }
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::SharedMaterials() const {
    ResolveNames();
    return shared_;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Marking the names as resolved keeps a later query from filling the list from the template,
    // even when the given list is empty.
    namesResolved_ = true;
    ownCopies_ = false;
    shared_ = std::move(materials);
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    const auto& all = SharedMaterials();
    return all.empty() ? nullptr : all.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // The names must resolve first: once slot 0 is filled, ResolveNames() would see a non-empty
    // list and leave the other named slots out.
    ResolveNames();
    if (shared_.empty()) shared_.push_back(nullptr);
    shared_[0] = std::move(material);
    ownCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
    ResolveNames();
    if (!ownCopies_) {
        for (auto& m : shared_) {
            // The copies replace the entries in shared_ itself, so SharedMaterials() returns them
            // too from here on. Null slots stay null.
            if (m) m = std::make_shared<Material>(*m);
        }
        ownCopies_ = true;
    }
    return shared_;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    namesResolved_ = true;
    shared_ = std::move(materials);
    // The given materials count as this renderer's own, so Materials() hands them out without
    // copying.
    ownCopies_ = true;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    const MaterialPropertyBlock* b = PropertyBlock(slot);
    out = b != nullptr ? *b : MaterialPropertyBlock{};
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) return;
    // Slots skipped by the growth get empty blocks: setting slot 2 on an empty list makes three
    // blocks, with 0 and 1 empty.
    if (blocks_.size() <= static_cast<size_t>(slot)) blocks_.resize(static_cast<size_t>(slot) + 1);
    blocks_[static_cast<size_t>(slot)] = block;
}

bool MeshRenderer::HasPropertyBlock(int slot) const {
    const MaterialPropertyBlock* b = PropertyBlock(slot);
    return b != nullptr && !b->Empty();
}

const MaterialPropertyBlock* MeshRenderer::PropertyBlock(int slot) const {
    // Resolving first lets a template tint show up in slot 0. The returned pointer goes stale when
    // SetPropertyBlock() grows the vector.
    ResolveNames();
    if (slot < 0 || static_cast<size_t>(slot) >= blocks_.size()) return nullptr;
    return &blocks_[static_cast<size_t>(slot)];
}

// A friend of the three component classes, which lets it take pointers to their private fields.
struct RendererRegistration {
    static void Run() {
        using tmpl::Fields;
        ComponentRegistry::Register<MeshFilter>("MeshFilter");
        Fields<MeshFilter>::Add("shape", &MeshFilter::shape_);
        Fields<MeshFilter>::Add("outline", &MeshFilter::outline_);
        Fields<MeshFilter>::Add("holes", &MeshFilter::holes_);
        Fields<MeshFilter>::Add("size", &MeshFilter::size_);
        Fields<MeshFilter>::Add("thickness", &MeshFilter::thickness_);
        Fields<MeshFilter>::Add("radius", &MeshFilter::radius_);
        ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
        Fields<MeshRenderer>::Add("materials", &MeshRenderer::materialNames_);
        Fields<MeshRenderer>::Add("color", &MeshRenderer::color_);
        ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
        Fields<SpriteRenderer>::Add("sprite", &SpriteRenderer::sprite_);
        Fields<SpriteRenderer>::Add("color", &SpriteRenderer::color_);
        Fields<SpriteRenderer>::Add("sortingOrder", &SpriteRenderer::sortingOrder_);
        Fields<SpriteRenderer>::Add("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit_);
    }
};

void RegisterRenderComponents() { RendererRegistration::Run(); }

}  // namespace eng::render
