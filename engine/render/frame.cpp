/*
 * Turns the scene and the UI into passes, batches, vertices and indices that BuildFrame refills
 * for each frame. Each camera gets a scene pass, in which objects are gathered, sorted and merged
 * into batches; the UI's draw list then goes through UiEmitter, which opens passes and batches as
 * the state changes. A batch names its geometry by first index and count, so whatever it draws has
 * to be appended without a gap. Scratch lists, spare storage and the cache of placed meshes live
 * in one shared state, used without a lock here.
 */
#include "engine/render/frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/asset.h"
#include "engine/core/lazy.h"
#include "engine/core/utf.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/skeleton.h"
#include "engine/render/anim_draw.h"
#include "engine/render/environment.h"
#include "engine/render/glyph_look.h"
#include "engine/render/glyphs.h"
#include "engine/render/renderers.h"
#include "engine/render/sprites.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_camera.h"

namespace eng::render {

namespace {

constexpr float kPi = 3.14159265358979f;


// ---- scene ----

bool IsColor(const std::string& name) { return name == "_Color"; }

// Folds the names and values into h byte by byte. The start value is passed in so that sets can be
// chained: the scene pass hashes the material first and the block on top of it. Equal hashes only
// make equal values likely, so SameBatch still compares the values themselves.
std::uint64_t HashValues(const PropertySet& set, std::uint64_t h) {
    for (const auto& [name, value] : set.Values()) {
        if (IsColor(name)) continue;
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    for (char c : v) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
                } else {
                    // Every kind of value but the string is hashed by its raw bytes, which memcpy
                    // allows only for trivially copyable types. A new kind that owns memory would
                    // need a branch of its own, as the string has.
                    unsigned char bytes[sizeof(V)];
                    std::memcpy(bytes, &v, sizeof(V));
                    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
                }
            },
            value);
    }
    return h;
}

// A loose picture's frame: the whole texture's size is known once it is registered.
bool PictureFrame(const std::shared_ptr<const assets::Sprite>& picture, sprites::Frame& out) {
    if (!picture || !picture->GetTexture()) return false;
    out.texture = textures::Of(picture->GetTexture());
    const textures::Entry* e = textures::Get(out.texture);
    out.textureSize = e != nullptr ? glm::vec2(e->size) : glm::vec2(0.0f);
    out.rect = picture->Rect();
    // An empty rect stands for the whole texture. If the texture has no entry its size is zero,
    // the rect stays empty and the result is false, upon which the scene pass looks the sprite up
    // by name instead.
    if (out.rect.z <= 0.0f || out.rect.w <= 0.0f) out.rect = glm::vec4(0.0f, 0.0f, out.textureSize);
    out.border = picture->Border();
    out.pivot = picture->Pivot();
    return out.rect.z > 0.0f && out.rect.w > 0.0f;
}

// Material values over block values, colour left out: it travels in the vertices.
void MergedValues(const Material& m, const MaterialPropertyBlock* block, PropertySet& out) {
    out = static_cast<const PropertySet&>(m);  // the values only: the rest of the material stays behind
    if (block != nullptr) out.Merge(*block);
    out.Remove("_Color");
}

// One thing to draw for one camera, with the keys it is sorted and batched by. The pointers are
// borrowed from components and materials and serve only while the pass is built; the list is
// emptied before the next camera fills it.
struct Item {
    const Mesh* mesh = nullptr;
    // Points at the filter's own shared pointer, so filling and sorting items touches no reference
    // count; Place copies it only when the mesh is new to the cache.
    const std::shared_ptr<const Mesh>* meshOwner = nullptr;
    const MeshRenderer* renderer = nullptr;
    int slot = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    Shader shader = Shader::Lit;
    int queue = 0;
    TextureId texture = 0;
    // Stays 0 for sprites, particles and skeletons. They also share one material and have no
    // block, so among themselves the texture alone decides whether they share a batch.
    std::uint64_t hash = 0;
    // Depth along the camera's forward axis, not the straight line to the camera. Meshes are
    // measured at the centre of their bounds, everything else at the object's origin.
    float distance = 0.0f;
    int sortingOrder = 0;
    int gathered = 0;  // place in the gathered list, which breaks ties
    glm::mat4 world{1.0f};
    glm::vec4 color{1.0f};
    // sprites
    bool sprite = false;
    sprites::Frame frame;
    float ppu = 100.0f;
    // a particle system standing in the scene, its quads turned to the camera
    const anim::ParticleSystem* particles = nullptr;
    glm::vec3 right{1, 0, 0}, up{0, 1, 0};
};

// What sprites in the scene draw with; nothing reads its values.
const Material& SpriteMaterial() {
    static const Material m(Shader::Sprite);
    return m;
}

// Reused from frame to frame, so a settled scene builds without allocating.
struct Shared {
    std::function<void(const ui::DrawItem&, UiEmitter&)> sortingDrawer;
    std::vector<ui::DrawItem> drawList;
    std::vector<ui::UiElement> scratch;
    std::vector<Camera*> cameras;
    std::vector<Item> items;
    std::vector<anim::ParticleSystem*> particles;
    std::vector<anim::SkeletonAnimation*> skeletons;
    std::vector<anim::ParticleSystem*> rootParticles;
    std::vector<anim::SkeletonAnimation*> rootSkeletons;
    std::vector<GameObject*> roots;
    // last frame's passes and values, emptied, so the next frame reuses their storage
    std::vector<Pass> sparePasses;
    std::vector<PropertySet> spareValues;
    // each drawn submesh's vertices in world space, remade only when its pose, colour or mesh changes
    struct Placed {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 world{1.0f};
        glm::vec4 color{1.0f};
        std::vector<SceneVertex> vertices;
        std::vector<std::uint32_t> indices;  // into the frame's vertices, which start at base
        // The offset already contained in indices. EmitItem moves them by the difference when the
        // submesh lands at another place in the frame.
        std::uint32_t base = 0;
        // The number of the last frame that drew this entry; BuildFrame drops entries that carry
        // an older one.
        std::uint64_t usedInFrame = 0;
    };
    // The address serves as an identity and is not followed. Should a new renderer get the address
    // of one that is gone, Place still compares mesh, pose and colour before it trusts the entry.
    struct PlacedKey {
        const MeshRenderer* renderer;
        int slot;
        bool operator==(const PlacedKey&) const = default;
    };
    // The slot is multiplied by a large odd number before the xor, so submeshes of one renderer
    // get hashes far apart. Slot 0 leaves the pointer's hash as it is.
    struct PlacedHash {
        std::size_t operator()(const PlacedKey& k) const {
            return std::hash<const void*>()(k.renderer) ^ (static_cast<std::size_t>(k.slot) * 0x9e3779b97f4a7c15ull);
        }
    };
    std::unordered_map<PlacedKey, Placed, PlacedHash> placed;
    std::uint64_t frameNumber = 0;
};

Lazy<Shared> g_shared;

Shared& Sh() { return g_shared.Get(); }

// A pass or a set of values with last frame's storage, so a frame like the last allocates nothing.
Pass TakePass() {
    Pass p;
    auto& spare = Sh().sparePasses;
    if (!spare.empty()) {
        // Only the batch list is carried over, emptied. The other fields keep their defaults, so
        // nothing of the old camera, clear mode or viewport slips into the new pass.
        p.batches = std::move(spare.back().batches);
        p.batches.clear();
        spare.pop_back();
    }
    return p;
}

// The caller overwrites every value: assigning over the old ones keeps their strings' storage.
PropertySet& PushValues(Frame& f) {
    // Spares are taken from the back, which is why BuildFrame stores them in reverse: the first
    // request gets last frame's first set. Callers fill the returned set at once and keep its
    // index, size() - 1, in the batch, since the index still holds when more sets are added.
    auto& spare = Sh().spareValues;
    if (spare.empty()) {
        f.values.emplace_back();
    } else {
        f.values.push_back(std::move(spare.back()));
        spare.pop_back();
    }
    return f.values.back();
}

// The value a draw reads for name: the block's over the material's.
const PropertySet::Value* ValueOf(const Item& it, const std::string& name) {
    // Names are searched one by one. The material is followed without a check, so an item needs
    // one; the scene pass skips submeshes that have none and gives all other items SpriteMaterial.
    auto find = [&](const PropertySet& set) -> const PropertySet::Value* {
        for (const auto& [n, v] : set.Values()) {
            if (n == name) return &v;
        }
        return nullptr;
    };
    if (it.block != nullptr) {
        if (const auto* v = find(*it.block)) return v;
    }
    return find(*it.material);
}

// Every value of a (colour aside) is b's too; compared in place, so a frame allocates nothing here.
bool Covers(const Item& a, const Item& b) {
    // A one-way test: b may hold names that a lacks, so SameBatch runs it in both directions. Both
    // sides are read through ValueOf, so a value hidden by a block does not count: if a's material
    // says 1 and its block 2 under the same name, b has to read 2.
    for (const PropertySet* set : {static_cast<const PropertySet*>(a.material), static_cast<const PropertySet*>(a.block)}) {
        if (set == nullptr) continue;
        for (const auto& [name, value] : set->Values()) {
            if (IsColor(name)) continue;
            const PropertySet::Value* other = ValueOf(b, name);
            if (other == nullptr || !(*ValueOf(a, name) == *other)) return false;
        }
    }
    return true;
}

// The cheap keys come first and settle most pairs. The same material and block need no look at
// their values; different materials with equal values can still share a call. The sprite flag
// keeps a mesh whose material uses the sprite shader apart from the quads built here.
bool SameBatch(const Item& a, const Item& b) {
    if (a.shader != b.shader || a.texture != b.texture || a.hash != b.hash || a.sprite != b.sprite) return false;
    if (a.material == b.material && a.block == b.block) return true;
    return Covers(a, b) && Covers(b, a);
}

// Writes one quad per particle, spread along the camera's right and up axes so that it faces the
// camera. The size follows the length of the world matrix's first column, so only the object's x
// scale counts. Particles simulated in world space keep their positions but still take that scale.
void EmitParticles(Frame& f, const Item& it) {
    const anim::ParticleSystem& ps = *it.particles;
    float scale = glm::length(glm::vec3(it.world[0]));
    int cols = std::max(1, ps.sheetColumns), rows = std::max(1, ps.sheetRows);
    glm::vec2 tex = glm::max(it.frame.textureSize, glm::vec2(1.0f));
    glm::vec2 tile(it.frame.rect.z / static_cast<float>(cols), it.frame.rect.w / static_cast<float>(rows));
    glm::vec3 n = -glm::cross(it.right, it.up);
    for (const anim::Particle& p : ps.Particles()) {
        glm::vec3 c = ps.simulationSpace == anim::SimulationSpace::Local ? glm::vec3(it.world * glm::vec4(p.position, 1.0f))
                                                                          : p.position;
        float h = p.size * scale * 0.5f;
        // Frames count from the top left, row by row, while the rect's y runs upward. With 4
        // columns and 2 rows, frame 5 is column 1 and row 5 / 4 = 1 from the top, so its tile
        // starts at row 2 - 1 - 1 = 0 from the bottom. Negative frames show frame 0 and those past
        // the end wrap: 9 % 8 = 1.
        int fr = std::max(0, p.frame) % (cols * rows);
        glm::vec2 o(it.frame.rect.x + static_cast<float>(fr % cols) * tile.x,
                    it.frame.rect.y + static_cast<float>(rows - 1 - fr / cols) * tile.y);
        auto base = static_cast<std::uint32_t>(f.sceneVertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (glm::vec2 k : corners) {
            glm::vec2 px = o + (k * 0.5f + 0.5f) * tile;
            f.sceneVertices.push_back({c + (it.right * k.x + it.up * k.y) * h, n, {px.x / tex.x, 1.0f - px.y / tex.y},
                                       p.color * it.color, glm::vec3(k, 0.0f)});
        }
        // The corners run bottom left, top left, top right, bottom right, and the two triangles
        // share the diagonal from the first to the third. The other quads in the scene and the UI
        // use the same order.
        f.sceneIndices.insert(f.sceneIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// The submesh's vertices in world space, from the cache when nothing they depend on changed.
Shared::Placed& Place(const Item& it) {
    Shared& sh = Sh();
    // The first use makes an empty entry here; its null mesh cannot match the item's, so it is
    // filled below.
    Shared::Placed& p = sh.placed[Shared::PlacedKey{it.renderer, it.slot}];
    // Stamped ahead of the early return, or BuildFrame would throw away an entry that was just
    // reused.
    p.usedInFrame = sh.frameNumber;
    const bool same = p.mesh.get() == it.mesh && p.world == it.world && p.color == it.color;
    if (same) return p;
    if (p.mesh.get() != it.mesh) p.mesh = *it.meshOwner;  // kept, so the address cannot be reused meanwhile
    p.world = it.world;
    p.color = it.color;
    p.vertices.clear();
    p.indices.clear();
    p.base = 0;
    const Mesh& m = *it.mesh;
    const Mesh::Range& r = m.submeshes[static_cast<size_t>(it.slot)];
    // An empty range leaves both lists empty. The scene pass then sees that no indices were added
    // and starts no batch.
    if (r.count == 0) return p;
    // The inverse transpose keeps normals at right angles to the surface under uneven scale. A
    // scale of (2, 1, 1) halves a normal's x where it doubles a position's, and the result is
    // normalized afterwards.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.world)));
    // only the vertices the submesh uses, in first-use order
    std::uint32_t lo = UINT32_MAX, hi = 0;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        lo = std::min(lo, m.indices[i]);
        hi = std::max(hi, m.indices[i]);
    }
    // Copies the whole span from the lowest index to the highest, in the mesh's own order,
    // including vertices in between that the submesh does not use. Indices 10, 12 and 14 give five
    // vertices and are stored as 0, 2 and 4.
    for (std::uint32_t v = lo; v <= hi; ++v) {
        const Vertex& src = m.vertices[v];
        // The untransformed position goes along as the last field, beside the one in world space.
        p.vertices.push_back({glm::vec3(it.world * glm::vec4(src.position, 1.0f)),
                              glm::normalize(normalMatrix * src.normal), src.uv, src.color * it.color, src.position});
    }
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) p.indices.push_back(m.indices[i] - lo);
    return p;
}

// Appends one item's geometry to the frame. Particles and sprites are built anew each time, meshes
// come from Place's cache. A particle system has the sprite flag set too, so its branch has to
// come first.
void EmitItem(Frame& f, const Item& it) {
    auto base = static_cast<std::uint32_t>(f.sceneVertices.size());
    if (it.particles != nullptr) {
        EmitParticles(f, it);
        return;
    }
    if (it.sprite) {
        // The rect is in pixels and the pivot a fraction of the size, so the pivot lands on the
        // object's origin. A 200 by 100 rect at 100 pixels per unit with its pivot at (0.5, 0.5)
        // spans -1 to 1 across and -0.5 to 0.5 up.
        glm::vec2 size = glm::vec2(it.frame.rect.z, it.frame.rect.w) / it.ppu;
        glm::vec2 o = -it.frame.pivot * size;
        glm::vec2 tex = glm::max(it.frame.textureSize, glm::vec2(1.0f));
        glm::vec2 uv0(it.frame.rect.x / tex.x, 1.0f - it.frame.rect.y / tex.y);
        glm::vec2 uv1((it.frame.rect.x + it.frame.rect.z) / tex.x, 1.0f - (it.frame.rect.y + it.frame.rect.w) / tex.y);
        const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The fourth component is 0, so the object's position does not enter the direction. A
        // sprite faces along its own negative z.
        glm::vec3 n = glm::normalize(glm::vec3(it.world * glm::vec4(0, 0, -1, 0)));
        for (glm::vec2 c : corners) {
            glm::vec3 local(o + c * size, 0.0f);
            f.sceneVertices.push_back({glm::vec3(it.world * glm::vec4(local, 1.0f)), n,
                                       {c.x > 0 ? uv1.x : uv0.x, c.y > 0 ? uv1.y : uv0.y}, it.color, local});
        }
        f.sceneIndices.insert(f.sceneIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    Shared::Placed& placed = Place(it);
    // a settled scene puts each submesh where it was last frame, so its indices stand as they are
    if (placed.base != base) {
        // The old offset comes off before the new one goes on: index 12 under base 10 becomes 32
        // under base 30. Two cameras that see the same submesh share the entry, so its indices can
        // move several times within a frame.
        for (std::uint32_t& i : placed.indices) i = i - placed.base + base;
        placed.base = base;
    }
    f.sceneVertices.insert(f.sceneVertices.end(), placed.vertices.begin(), placed.vertices.end());
    f.sceneIndices.insert(f.sceneIndices.end(), placed.indices.begin(), placed.indices.end());
}

// Builds one camera's pass: the sky, then one list of meshes, sprites, particle systems and
// skeletons, then the sort, then the geometry. Geometry is emitted only after the sort, because
// items can share a batch only if their indices lie next to each other.
void BuildScenePass(Frame& f, Camera& cam) {
    Pass pass = TakePass();
    pass.viewProjection = cam.ViewProjection();
    pass.viewport = cam.PixelRect();
    pass.clear = cam.ClearFlags();
    pass.clearColor = cam.BackgroundColor();
    const Transform* ct = cam.GetTransform();
    glm::vec3 camPos = ct != nullptr ? ct->Position() : glm::vec3(0.0f);
    glm::vec3 camFwd = ct != nullptr ? ct->Forward() : glm::vec3(0, 0, 1);
    pass.cameraPosition = camPos;
    // The sky becomes the pass's first batch, ahead of all objects. It is given no index range and
    // no texture, only its two colours as values, with grey defaults when there is no sky
    // material.
    if (pass.clear == CameraClear::Sky) {
        auto sky = environment::SkyMaterial();
        PropertySet& v = PushValues(f);
        v.Clear();
        v.SetColor("_TopColor", sky ? sky->GetColor("_TopColor") : glm::vec4(0.5f));
        v.SetColor("_BottomColor", sky ? sky->GetColor("_BottomColor") : glm::vec4(0.8f));
        Batch b;
        b.shader = Shader::Sky;
        b.values = static_cast<int>(f.values.size() - 1);
        pass.batches.push_back(b);
    }
    auto& items = Sh().items;
    items.clear();
    unsigned mask = cam.CullingMask();
    for (MeshRenderer* r : MeshRenderer::Enabled()) {
        GameObject* go = r->GetGameObject();
        if (!r->Visible() || go == nullptr || !go->ActiveInHierarchy() || !layers::MaskContains(mask, go->Layer())) continue;
        auto* filter = go->GetComponent<MeshFilter>();
        if (filter == nullptr || !filter->GetMesh()) continue;
        const Mesh* mesh = filter->GetMesh().get();
        const auto& mats = r->SharedMaterials();
        glm::mat4 world = go->GetTransform()->LocalToWorldMatrix();
        glm::vec3 centre = glm::vec3(world * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1.0f));
        for (int slot = 0; slot < mesh->SubmeshCount(); ++slot) {
            // Submeshes beyond the end of the material list take its last material: with 2
            // materials and 4 submeshes, slots 2 and 3 use material 1. An empty list or a null
            // material leaves the submesh undrawn.
            const Material* m = static_cast<size_t>(slot) < mats.size() ? mats[static_cast<size_t>(slot)].get()
                                : mats.empty()                           ? nullptr
                                                                         : mats.back().get();
            if (m == nullptr) continue;
            Item it;
            it.mesh = mesh;
            it.meshOwner = &filter->GetMesh();
            it.renderer = r;
            it.slot = slot;
            it.material = m;
            it.block = r->PropertyBlock(slot);
            // An empty block counts as none, so this item can match one without a block by pointer
            // alone.
            if (it.block != nullptr && it.block->Empty()) it.block = nullptr;
            it.shader = m->GetShader();
            it.queue = m->RenderQueue();
            it.texture = textures::Named(m->GetTexture("_MainTex"));
            it.color = m->Color();
            // The block's colour wins over the material's. It ends up in the vertices, so objects
            // that differ only in colour can still share a draw call.
            if (it.block != nullptr && it.block->Has("_Color")) it.color = it.block->GetColor("_Color");
            it.hash = HashValues(*m, 14695981039346656037ull);
            if (it.block != nullptr) it.hash = HashValues(*it.block, it.hash);
            it.distance = glm::dot(centre - camPos, camFwd);
            it.world = world;
            items.push_back(it);
        }
    }
    for (SpriteRenderer* s : SpriteRenderer::Enabled()) {
        GameObject* go = s->GetGameObject();
        if (go == nullptr || !go->ActiveInHierarchy() || !layers::MaskContains(mask, go->Layer())) continue;
        Item it;
        // A loose picture comes before the named sprite; if neither gives a frame, the renderer is
        // skipped.
        if (!PictureFrame(s->Picture(), it.frame) && !sprites::Find(s->SpriteName(), it.frame)) continue;
        it.sprite = true;
        it.material = &SpriteMaterial();
        it.shader = Shader::Sprite;
        it.queue = kQueueTransparent;
        it.texture = it.frame.texture;
        it.color = s->Color();
        it.sortingOrder = s->SortingOrder();
        // EmitItem divides by this, so it is kept at 1 or more.
        it.ppu = std::max(1.0f, s->PixelsPerUnit());
        it.world = go->GetTransform()->LocalToWorldMatrix();
        it.distance = glm::dot(glm::vec3(it.world[3]) - camPos, camFwd);
        items.push_back(it);
    }
    // engine/anim's systems and skeletons outside canvases stand in the scene
    auto& sh = Sh();
    sh.particles.clear();
    sh.skeletons.clear();
    // each root's list is gathered apart (the lookup starts its list afresh) and added on
    GameObject::Roots(sh.roots);
    for (GameObject* root : sh.roots) {
        root->GetComponentsInChildren(sh.rootParticles);
        sh.particles.insert(sh.particles.end(), sh.rootParticles.begin(), sh.rootParticles.end());
        root->GetComponentsInChildren(sh.rootSkeletons);
        sh.skeletons.insert(sh.skeletons.end(), sh.rootSkeletons.begin(), sh.rootSkeletons.end());
    }
    glm::vec3 camRight = ct != nullptr ? ct->Right() : glm::vec3(1, 0, 0);
    glm::vec3 camUp = ct != nullptr ? ct->Up() : glm::vec3(0, 1, 0);
    for (const anim::ParticleSystem* ps : sh.particles) {
        GameObject* go = ps->GetGameObject();
        // Systems without live particles would add no indices, and those below a canvas belong to
        // the UI's draw order.
        if (ps->ParticleCount() == 0 || !layers::MaskContains(mask, go->Layer()) ||
            go->GetComponentInParent<ui::Canvas>() != nullptr)
            continue;
        Item it;
        if (!sprites::Find(ps->material.empty() ? "Common/particle" : ps->material, it.frame) &&
            !sprites::Find("Common/particle", it.frame)) {
            it.frame = {};  // plain white squares rather than nothing
            it.frame.textureSize = glm::vec2(1.0f);
            it.frame.rect = {0, 0, 1, 1};
        }
        it.particles = ps;
        it.sprite = true;
        it.material = &SpriteMaterial();
        it.shader = Shader::Sprite;
        it.queue = kQueueTransparent;
        it.texture = it.frame.texture;
        it.sortingOrder = ps->sortingOrder;
        it.world = go->GetTransform()->LocalToWorldMatrix();
        it.right = camRight;
        it.up = camUp;
        it.distance = glm::dot(glm::vec3(it.world[3]) - camPos, camFwd);
        items.push_back(it);
    }
    for (const anim::SkeletonAnimation* sk : sh.skeletons) {
        GameObject* go = sk->GetGameObject();
        const auto& sprite = sk->AnimationState().CurrentSprite();
        if (!sprite || !layers::MaskContains(mask, go->Layer())) continue;
        Item it;
        if (!sprites::Find(sprite->atlas, sprite->name, it.frame)) continue;
        it.sprite = true;
        it.material = &SpriteMaterial();
        it.shader = Shader::Sprite;
        it.queue = kQueueTransparent;
        it.texture = it.frame.texture;
        it.world = go->GetTransform()->LocalToWorldMatrix();
        it.distance = glm::dot(glm::vec3(it.world[3]) - camPos, camFwd);
        items.push_back(it);
    }
    // opaque grouped by what they draw with (so equal ones share a call); see-through back to front
    // in the order gathered where the keys tie; std::sort, as std::stable_sort takes a buffer from the heap
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].gathered = static_cast<int>(i);
        if (std::isnan(items[i].distance)) items[i].distance = 0.0f;  // an order needs comparable keys
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        bool ta = a.queue >= kQueueTransparent, tb = b.queue >= kQueueTransparent;
        // Opaque items come before see-through ones whatever else differs. Opaque ones are not
        // sorted by depth: shader, texture and hash put equal ones side by side, which is what
        // lets the loop below merge them.
        if (ta != tb) return !ta;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!ta) {
            if (a.shader != b.shader) return a.shader < b.shader;
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.hash != b.hash) return a.hash < b.hash;
            return a.gathered < b.gathered;
        }
        // Within a queue the sorting order outranks depth: an item with order 1 is drawn after one
        // with order 0 even if it lies farther away. Meshes and skeletons keep order 0.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance > b.distance) return true;
        if (b.distance > a.distance) return false;
        return a.gathered < b.gathered;
    });
    // The last item that added indices, and so the one whose values the last batch stands for.
    // Items that add nothing are passed over and neither start nor split a batch.
    const Item* prev = nullptr;
    for (const Item& it : items) {
        auto start = static_cast<std::uint32_t>(f.sceneIndices.size());
        EmitItem(f, it);
        auto added = static_cast<std::uint32_t>(f.sceneIndices.size()) - start;
        if (added == 0) continue;
        if (prev != nullptr && !pass.batches.empty() && pass.batches.back().shader != Shader::Sky && SameBatch(*prev, it)) {
            // The new indices follow directly on those of the batch, so a larger count is enough
            // to take them in.
            pass.batches.back().count += added;
        } else {
            Batch b;
            b.shader = it.shader;
            b.texture = it.texture;
            b.first = start;
            b.count = added;
            // Adds the set of values that the next line refers to as the last one, so the two have
            // to stay in this order.
            MergedValues(*it.material, it.block, PushValues(f));
            b.values = static_cast<int>(f.values.size() - 1);
            pass.batches.push_back(b);
        }
        prev = &it;
    }
    f.passes.push_back(std::move(pass));
}

// ---- UI ----

glm::mat4 UiCameraViewProjection(const ui::UiCamera& c, glm::vec2 screen) {
    // Only position and rotation go into the view; the transform's scale is left out. The
    // orthographic size is half the visible height: size 5 on a 1920 by 1080 screen shows 10 units
    // up and about 17.8 across. The near plane at -10000 keeps things behind an orthographic
    // camera in view. A screen without height gets an aspect of 1.
    const Transform* t = c.GetTransform();
    glm::mat4 world = t != nullptr ? glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation())
                                   : glm::mat4(1.0f);
    float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    glm::mat4 proj = c.Orthographic()
                         ? glm::orthoLH_NO(-c.OrthographicSize() * aspect, c.OrthographicSize() * aspect,
                                           -c.OrthographicSize(), c.OrthographicSize(), -10000.0f, 10000.0f)
                         : glm::perspectiveLH_NO(glm::radians(c.FieldOfView()), aspect, 0.01f, 10000.0f);
    return proj * glm::inverse(world);
}

struct Geometry {
    glm::vec3 origin, ax, ay;  // P(u, v) = origin + ax u + ay v
    glm::vec3 At(float u, float v) const { return origin + ax * u + ay * v; }
};

struct UiCtx {
    UiEmitter* emit;
    const ui::DrawItem* item;
    Geometry g;
    glm::vec2 size;  // design units
    // x is 1 for glyphs, y the strength of grey, z the grey mode and w the phase of the shine, or
    // -1 when none plays. It is written to each vertex, so a change of effect does not split a
    // batch.
    glm::vec4 fx;
};

glm::vec2 AtlasUv(const sprites::Frame& fr, glm::vec2 spritePx) {
    // Sprite pixels count up from the bottom and v runs down from the top. A rect at (10, 20) in a
    // 100 by 100 texture puts sprite pixel (0, 0) at (0.1, 0.8). The lower limit of 1 prevents a
    // division by zero for a texture of unknown size.
    glm::vec2 tex = glm::max(fr.textureSize, glm::vec2(1.0f));
    return {(fr.rect.x + spritePx.x) / tex.x, 1.0f - (fr.rect.y + spritePx.y) / tex.y};
}

// A rectangle of the graphic (u, v in 0..1) showing a rectangle of the sprite (pixels).
void SubQuad(UiCtx& c, glm::vec2 a, glm::vec2 b, const sprites::Frame* fr, glm::vec2 s0, glm::vec2 s1, glm::vec4 color) {
    // Positions and uvs both run bottom left, top left, top right, bottom right, the order Quad's
    // indices rely on. With no frame the quad has texture 0 and uvs over the full 0..1. The
    // rectangle a to b is passed on as well, so the vertices know their place within the whole
    // graphic.
    glm::vec3 corners[4] = {c.g.At(a.x, a.y), c.g.At(a.x, b.y), c.g.At(b.x, b.y), c.g.At(b.x, a.y)};
    glm::vec2 uv[4];
    if (fr != nullptr) {
        uv[0] = AtlasUv(*fr, {s0.x, s0.y});
        uv[1] = AtlasUv(*fr, {s0.x, s1.y});
        uv[2] = AtlasUv(*fr, {s1.x, s1.y});
        uv[3] = AtlasUv(*fr, {s1.x, s0.y});
    } else {
        uv[0] = {0, 1};
        uv[1] = {0, 0};
        uv[2] = {1, 0};
        uv[3] = {1, 1};
    }
    c.emit->Quad(corners, uv, color, fr != nullptr ? fr->texture : 0, c.fx, glm::vec4(a, b));
}

// Where a ray from centre (unit square) at angle leaves the square.
glm::vec2 SquareExit(glm::vec2 centre, float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // The nearest of the sides the ray heads for wins: from (0.5, 0.5) at angle 0, t is 0.5 and
    // the exit (1, 0.5). Components below 1e-6 count as parallel to their sides. Without that, the
    // tiny negative cosine of a rounded quarter turn would stop a ray running along the left edge
    // at its start.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return centre + d * t;
}

void RadialFill(UiCtx& c, const sprites::Frame* fr, glm::vec2 spriteSize, glm::vec4 color) {
    const ui::DrawItem& d = *c.item;
    glm::vec2 centre(0.5f);
    float start = -kPi * 0.5f, total = 2.0f * kPi;
    // The mask keeps the index inside the four-entry tables below, whatever number the item holds.
    int o = d.fillOrigin & 3;
    if (d.fillMethod == ui::FillMethod::Radial90) {
        const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
        centre = corners[o];
        start = starts[o];
        total = kPi * 0.5f;
    } else if (d.fillMethod == ui::FillMethod::Radial180) {
        const glm::vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[4] = {kPi, kPi * 0.5f, 0.0f, -kPi * 0.5f};
        centre = edges[o];
        start = starts[o];
        total = kPi;
    } else {
        const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};
        start = starts[o];
    }
    float sign = d.fillClockwise ? -1.0f : 1.0f;
    float sweep = total * std::clamp(d.fillAmount, 0.0f, 1.0f);
    if (sweep <= 0.0f) return;
    if (d.fillMethod == ui::FillMethod::Radial90 || d.fillMethod == ui::FillMethod::Radial180) {
        // these start on the far side when clockwise, so the same amount covers the same side
        if (d.fillClockwise) start += total;
    }
    // Angles are measured from the start in the direction of the sweep. A cut is added at each
    // corner the sweep passes, because the square's outline is straight only between corners. Half
    // of a full circle, anticlockwise from the bottom, gives cuts at 0, 45, 135 and 180 degrees
    // and so three triangles.
    std::vector<float> angles = {0.0f, sweep};
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        glm::vec2 v = corner - centre;
        // A centre that lies on this corner has no direction towards it.
        if (glm::length(v) < 1e-5f) continue;
        float a = std::atan2(v.y, v.x);
        // fmod keeps the sign of its argument, so two full turns are added first to make it
        // positive; rel then falls between 0 and one turn.
        float rel = std::fmod((a - start) * sign + 4.0f * kPi, 2.0f * kPi);
        if (rel > 0.0f && rel < sweep) angles.push_back(rel);
    }
    std::sort(angles.begin(), angles.end());
    // The uv follows from the position in the square, so the picture stays in place and is cut off
    // by the fill instead of being squeezed into it.
    auto toUv = [&](glm::vec2 p) { return fr != nullptr ? AtlasUv(*fr, p * spriteSize) : glm::vec2(p.x, 1 - p.y); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        glm::vec2 p0 = SquareExit(centre, start + sign * angles[i]);
        glm::vec2 p1 = SquareExit(centre, start + sign * angles[i + 1]);
        // a degenerate quad (two corners at the centre) is a triangle
        glm::vec3 corners[4] = {c.g.At(centre.x, centre.y), c.g.At(p0.x, p0.y), c.g.At(p1.x, p1.y),
                                c.g.At(centre.x, centre.y)};
        glm::vec2 uv[4] = {toUv(centre), toUv(p0), toUv(p1), toUv(centre)};
        c.emit->Quad(corners, uv, color, fr != nullptr ? fr->texture : 0, c.fx);
    }
}

void EmitImage(UiCtx& c, glm::vec4 color) {
    const ui::DrawItem& d = *c.item;
    sprites::Frame frame;
    const sprites::Frame* fr = nullptr;
    if (d.kind == ui::DrawKind::Image && d.sprite && sprites::Find(d.sprite->atlas, d.sprite->name, frame)) fr = &frame;
    glm::vec2 ss = fr != nullptr ? glm::vec2(fr->rect.z, fr->rect.w) : glm::vec2(1.0f);
    if (d.kind == ui::DrawKind::RawImage) {
        TextureId tex = textures::Named(d.texture);
        glm::vec4 r = d.uvRect;
        glm::vec3 corners[4] = {c.g.At(0, 0), c.g.At(0, 1), c.g.At(1, 1), c.g.At(1, 0)};
        // The uv rect counts y from the bottom. The full rect (0, 0, 1, 1) gives the lower corners
        // v = 1 and the upper ones v = 0.
        glm::vec2 uv[4] = {{r.x, 1 - r.y}, {r.x, 1 - (r.y + r.w)}, {r.x + r.z, 1 - (r.y + r.w)}, {r.x + r.z, 1 - r.y}};
        // render textures are read bottom row first
        const textures::Entry* e = textures::Get(tex);
        if (e != nullptr && e->target != nullptr) {
            for (glm::vec2& u : uv) u.y = 1.0f - u.y;
        }
        c.emit->Quad(corners, uv, color, tex, c.fx);
        return;
    }
    // A sprite that is not found is drawn as one plain quad in the graphic's colour, whatever type
    // was asked for. The sliced and tiled cases can therefore use the frame without checking it.
    switch (fr != nullptr ? d.imageType : ui::ImageType::Simple) {
        case ui::ImageType::Sliced: {
            glm::vec4 b = fr->border;  // left, bottom, right, top in sprite pixels = design units
            // Borders that together exceed the graphic are shrunk to fit: 30 and 30 in a width of
            // 40 are scaled by 40 / 60 to 20 each, which leaves the middle column no width. The
            // cuts in the sprite are not scaled, so the border is squeezed and not cropped.
            float sx = (b.x + b.z) > c.size.x && (b.x + b.z) > 0 ? c.size.x / (b.x + b.z) : 1.0f;
            float sy = (b.y + b.w) > c.size.y && (b.y + b.w) > 0 ? c.size.y / (b.y + b.w) : 1.0f;
            float xs[4] = {0, b.x * sx / std::max(c.size.x, 1e-3f), 1 - b.z * sx / std::max(c.size.x, 1e-3f), 1};
            float ys[4] = {0, b.y * sy / std::max(c.size.y, 1e-3f), 1 - b.w * sy / std::max(c.size.y, 1e-3f), 1};
            float us[4] = {0, b.x, ss.x - b.z, ss.x};
            float vs[4] = {0, b.y, ss.y - b.w, ss.y};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    // Columns and rows without width, as for a missing border or a squeezed
                    // middle, add no quad.
                    if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                    SubQuad(c, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, fr, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
                }
            }
            return;
        }
        case ui::ImageType::Tiled: {
            glm::vec2 tile = glm::max(ss, glm::vec2(1.0f));
            // Tiles are laid from the bottom left, at most 64 along each axis. A width of 100 with
            // tiles of 40 needs 3, and the last shows only the first 20 pixels of the sprite. A
            // size of zero gives no tiles, so the division by it below is not reached.
            int nx = std::min(64, static_cast<int>(std::ceil(c.size.x / tile.x)));
            int ny = std::min(64, static_cast<int>(std::ceil(c.size.y / tile.y)));
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    glm::vec2 p0 = glm::vec2(i, j) * tile, p1 = glm::min(p0 + tile, c.size);
                    SubQuad(c, p0 / c.size, p1 / c.size, fr, {0, 0}, p1 - p0, color);
                }
            }
            return;
        }
        case ui::ImageType::Filled: {
            float f = std::clamp(d.fillAmount, 0.0f, 1.0f);
            if (d.fillMethod == ui::FillMethod::Horizontal || d.fillMethod == ui::FillMethod::Vertical) {
                bool h = d.fillMethod == ui::FillMethod::Horizontal;
                bool fromEnd = d.fillOrigin == 1;
                glm::vec2 a(0.0f), b(1.0f);
                // The references pick the axis, so the same lines serve both directions. A fill of
                // 0.25 from the end covers 0.75 to 1, and the sprite is cut by the same fractions,
                // so it is uncovered rather than stretched.
                float& lo = h ? a.x : a.y;
                float& hi = h ? b.x : b.y;
                if (fromEnd) lo = 1.0f - f;
                else hi = f;
                if (f > 0.0f) SubQuad(c, a, b, fr, a * ss, b * ss, color);
                return;
            }
            RadialFill(c, fr, ss, color);
            return;
        }
        case ui::ImageType::Simple:
            SubQuad(c, {0, 0}, {1, 1}, fr, {0, 0}, ss, color);
            return;
    }
}

// Screen pixels per design unit, measured along the bottom edge. Corners seen by a camera are
// projected first; overlay corners are in pixels already. A graphic 200 units wide that covers 300
// pixels gives 1.5. The lower limit of 0.05 matters to EmitText, which divides by the result.
float PixelsPerUnit(const ui::DrawItem& d, glm::vec2 size) {
    if (size.x <= 0.0f) return 1.0f;
    glm::vec3 a = d.corners[0], b = d.corners[3];
    if (d.camera != nullptr) {
        a = d.camera->WorldToScreenPoint(a);
        b = d.camera->WorldToScreenPoint(b);
        a.z = b.z = 0.0f;
    }
    return std::max(0.05f, glm::length(b - a) / size.x);
}

void EmitText(UiCtx& c, float pxPerUnit) {
    const ui::DrawItem& d = *c.item;
    if (d.text == nullptr) return;
    const ui::TextLayout& layout = *d.text;
    auto font = ui::fonts::Get(d.font);
    float graphicAlpha = d.graphic != nullptr ? d.graphic->Color().a : 1.0f;
    // Runs have colours of their own, so the graphic's alpha is divided out of the draw alpha to
    // leave the factor that applies to them all: 0.4 over 0.8 gives 0.5. When the graphic's alpha
    // is close to zero the division would blow up, and the draw alpha is used as it is.
    float groupAlpha = graphicAlpha > 1e-4f ? d.color.a / graphicAlpha : d.color.a;
    int outlinePx = 0;
    glm::vec4 outlineColor(0.0f);
    if (d.textMaterial != nullptr && d.textMaterial->outlineWidth > 0.0f) {
        outlineColor = d.textMaterial->outlineColor;
        outlinePx = 1;
    }
    glm::vec4 fx = c.fx;
    fx.x = 1.0f;
    // The layout measures y down from the top in design units, while the graphic's v runs up from
    // 0 to 1.
    auto toLocal = [&](float x, float yFromTop) { return glm::vec2(x / std::max(c.size.x, 1e-3f), 1.0f - yFromTop / std::max(c.size.y, 1e-3f)); };
    // Pass 0 lays down every outline and pass 1 the glyphs and inline sprites, so an outline
    // cannot cover the letter next to it. Text without an outline starts at pass 1.
    for (int pass = outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
        for (const ui::TextRun& run : layout.runs) {
            if (run.line < 0 || static_cast<size_t>(run.line) >= layout.lineTop.size()) continue;
            float top = layout.lineTop[static_cast<size_t>(run.line)];
            float lineH = layout.lineHeight[static_cast<size_t>(run.line)];
            if (!run.sprite.empty()) {
                if (pass == 0) continue;
                sprites::Frame fr;
                if (!sprites::Find(run.sprite, fr)) continue;
                float h = static_cast<float>(run.size);
                float y0 = top + (lineH - h) * 0.5f;
                // Inline sprites are drawn in white, so the text's colour does not tint them; only
                // the common alpha fades them.
                SubQuad(c, toLocal(run.x, y0 + h), toLocal(run.x + run.width, y0), &fr, {0, 0}, {fr.rect.z, fr.rect.w},
                        glm::vec4(1, 1, 1, groupAlpha));
                continue;
            }
            // Glyphs are requested at the size they cover on screen, so size 20 at 1.5 pixels per
            // unit asks for 30 pixels, with 4 as the least. The pen still advances in design
            // units, which keeps the spacing independent of the screen.
            int px = std::max(4, static_cast<int>(std::lround(static_cast<float>(run.size) * pxPerUnit)));
            glm::vec4 color = pass == 0 ? glm::vec4(glm::vec3(outlineColor), outlineColor.a * run.color.a * groupAlpha)
                                        : glm::vec4(glm::vec3(run.color), run.color.a * groupAlpha);
            float pen = run.x;
            for (char32_t cp : utf::CodePoints(run.text)) {
                float advance = font ? font->Advance(cp, run.size, run.bold, run.italic) : 0.0f;
                const GlyphLook look = LookOf(cp, px, run.bold, pass == 0);
                glyphs::Glyph g = glyphs::Get(cp, px, look.bold, run.italic, look.outline);
                if (g.valid && cp != U' ') {
                    glm::vec2 gs = g.size / pxPerUnit;
                    // The outline widens the glyph on its left too, so it starts that much earlier
                    // and surrounds the fill drawn from the same pen position.
                    float x0 = pen - static_cast<float>(look.outline) / pxPerUnit;
                    float y0 = top + (lineH - gs.y) * 0.5f;
                    glm::vec2 a = toLocal(x0, y0 + gs.y), b = toLocal(x0 + gs.x, y0);
                    glm::vec3 corners[4] = {c.g.At(a.x, a.y), c.g.At(a.x, b.y), c.g.At(b.x, b.y), c.g.At(b.x, a.y)};
                    glm::vec2 uv[4] = {{g.uv.x, g.uv.w}, {g.uv.x, g.uv.y}, {g.uv.z, g.uv.y}, {g.uv.z, g.uv.w}};
                    c.emit->Quad(corners, uv, color, 0, fx, glm::vec4(a, b));
                }
                pen += advance;
            }
        }
    }
}

// Emits the draw list in its own order, which is the order of painting. SetState comes first for
// each item, because UiEmitter adds batches to the last pass and needs a UI pass to be open. Items
// without a camera are placed in screen pixels.
void BuildUi(Frame& f) {
    auto& sh = Sh();
    ui::BuildDrawList(sh.drawList, sh.scratch);
    UiEmitter emit(f);
    glm::vec2 screen(f.screen);
    glm::mat4 overlay = glm::orthoLH_NO(0.0f, screen.x, 0.0f, screen.y, -10000.0f, 10000.0f);
    for (const ui::DrawItem& d : sh.drawList) {
        glm::mat4 vp = d.camera != nullptr ? UiCameraViewProjection(*d.camera, screen) : overlay;
        emit.SetState(d.camera, vp, d.clipped, glm::vec4(d.clip.x, d.clip.y, d.clip.width, d.clip.height));
        if (d.kind == ui::DrawKind::Renderer) {
            // A drawer that has been set takes over these items completely; DrawAnimRenderer
            // serves only while there is none.
            if (sh.sortingDrawer) sh.sortingDrawer(d, emit);
            else DrawAnimRenderer(d, emit);
            continue;
        }
        glm::vec2 size(1.0f);
        if (d.graphic != nullptr) {
            // An item without a graphic or a rect keeps a size of 1 by 1.
            if (const ui::RectTransform* rt = d.graphic->Rect()) size = {rt->GetRect().width, rt->GetRect().height};
        }
        UiCtx c{&emit, &d, {d.corners[0], d.corners[3] - d.corners[0], d.corners[1] - d.corners[0]}, size, {}};
        const ui::GraphicEffects& e = d.effects;
        c.fx = {0.0f, e.grey ? e.greyFactor : 0.0f, static_cast<float>(e.greyMode),
                e.shine && e.shinePlaying ? e.shinePhase : -1.0f};
        auto emitOnce = [&](glm::vec4 color) {
            if (d.kind == ui::DrawKind::Text) EmitText(c, PixelsPerUnit(d, size));
            else EmitImage(c, color);
        };
        if (e.shadow) {
            UiCtx shadow = c;
            // The distance is in design units and becomes a fraction of the graphic: 4 units on a
            // width of 200 move the origin by 0.02. The shadow is emitted ahead of the graphic so
            // that it lies beneath it.
            glm::vec2 off = e.shadowDistance / glm::max(size, glm::vec2(1e-3f));
            shadow.g.origin = c.g.At(off.x, off.y);
            shadow.fx = {0.0f, 0.0f, 0.0f, -1.0f};
            if (d.kind != ui::DrawKind::Text) {
                glm::vec4 sc = e.shadowColor;
                sc.a *= d.color.a;
                // a shadow is the shape in one colour: the sprite's alpha with its colour
                shadow.fx.y = 0.0f;
                EmitImage(shadow, sc * glm::vec4(1, 1, 1, 1));
            }
        }
        emitOnce(d.color);
    }
}

}  // namespace

// Each batch counts as one call, the sky's included.
int Frame::DrawCalls() const {
    int n = 0;
    for (const Pass& p : passes) n += static_cast<int>(p.batches.size());
    return n;
}

void Frame::Clear() {
    sceneVertices.clear();
    sceneIndices.clear();
    uiVertices.clear();
    uiIndices.clear();
    passes.clear();
    values.clear();
}

// Glyphs read the glyph page, so they join any batch; an untextured quad samples the
// batch's texture across 0..1 and so joins only batches left on white.
Batch& UiEmitter::Current(TextureId texture, bool glyph) {
    // Expects an open pass, so SetState has to run before anything is emitted.
    Pass& p = frame_.passes.back();
    if (!p.batches.empty()) {
        Batch& b = p.batches.back();
        if (b.clipped == clipped_ && (!clipped_ || b.clip == clip_) &&
            (b.texture == texture || glyph || (b.texture == 0 && !plainInLast_))) {
            if (!glyph) {
                // A batch begun by glyphs has no texture yet and takes that of the first textured
                // quad to join. Glyph, sprite, glyph thus make one batch, while plain quad, glyph,
                // sprite make two: plainInLast_ bars the sprite, whose texture would show through
                // the plain quad.
                if (b.texture == 0) b.texture = texture;
                if (texture == 0) plainInLast_ = true;
            }
            return b;
        }
    }
    plainInLast_ = !glyph && texture == 0;
    Batch b;
    b.shader = Shader::Ui;
    b.texture = texture;
    b.first = static_cast<std::uint32_t>(frame_.uiIndices.size());
    b.clipped = clipped_;
    b.clip = clip_;
    p.batches.push_back(b);
    return p.batches.back();
}

void UiEmitter::Quad(const glm::vec3 (&corners)[4], const glm::vec2 (&uv)[4], glm::vec4 color, TextureId texture,
                     glm::vec4 fx, glm::vec4 local) {
    // A fully transparent quad adds no vertices and starts no batch.
    if (color.a <= 0.0f) return;
    // Fetched before the indices are appended, because a new batch takes the current index count
    // as its first.
    Batch& b = Current(texture, fx.x > 0.5f);
    auto base = static_cast<std::uint32_t>(frame_.uiVertices.size());
    const glm::vec2 l[4] = {{local.x, local.y}, {local.x, local.w}, {local.z, local.w}, {local.z, local.y}};
    for (int i = 0; i < 4; ++i) frame_.uiVertices.push_back({corners[i], uv[i], l[i], color, fx});
    frame_.uiIndices.insert(frame_.uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    b.count += 6;
}

void UiEmitter::Triangles(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                          TextureId texture) {
    // Passed as not being glyphs, so these triangles split batches by texture as images do. The
    // indices count from the start of the given vertices and are moved to where those land in the
    // frame.
    Batch& b = Current(texture, false);
    auto base = static_cast<std::uint32_t>(frame_.uiVertices.size());
    frame_.uiVertices.insert(frame_.uiVertices.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices) frame_.uiIndices.push_back(base + i);
    b.count += static_cast<std::uint32_t>(indices.size());
}

void UiEmitter::SetState(const void* camera, const glm::mat4& viewProjection, bool clipped, glm::vec4 clip) {
    // A pass has one view, so a change of camera opens another; cameras A, B, A make three passes,
    // which keeps the painting order. The first item after the scene passes opens one too. A
    // change of clip alone only splits the batch.
    if (camera != camera_ || frame_.passes.empty() || !frame_.passes.back().ui) {
        camera_ = camera;
        Pass p = TakePass();
        p.ui = true;
        p.viewProjection = viewProjection;
        p.viewport = {0, 0, frame_.screen.x, frame_.screen.y};
        frame_.passes.push_back(std::move(p));
    }
    clipped_ = clipped;
    clip_ = clip;
}

// An empty function hands these items back to DrawAnimRenderer.
void SetSortingRendererDrawer(std::function<void(const ui::DrawItem&, UiEmitter&)> drawer) {
    Sh().sortingDrawer = std::move(drawer);
}

void BuildFrame(Frame& out) {
    Shared& sh = Sh();
    // the first pass and values come back first, to the parts of the frame most like them
    for (auto p = out.passes.rbegin(); p != out.passes.rend(); ++p) sh.sparePasses.push_back(std::move(*p));
    for (auto v = out.values.rbegin(); v != out.values.rend(); ++v) sh.spareValues.push_back(std::move(*v));
    out.Clear();
    // Raised before the scene passes, since Place stamps its entries with it and the clean-up at
    // the end compares against the same number.
    ++sh.frameNumber;
    out.screen = {screen::Width(), screen::Height()};
    auto& cams = sh.cameras;
    Camera::AllCameras(cams);
    // The scene passes come before the UI, so the UI is painted over what the cameras show.
    for (Camera* c : cams) BuildScenePass(out, *c);
    BuildUi(out);
    // renderers that drew nothing this frame, or are gone, give their vertices up
    std::erase_if(sh.placed, [&sh](const auto& entry) { return entry.second.usedInFrame != sh.frameNumber; });
}

}  // namespace eng::render
