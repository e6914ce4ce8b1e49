/*
 * Lays out a sample level in code and opens a template page, which can get a blurred picture
 * behind it. The level hangs under a single root: the plates are sized, pierced and tilted with
 * numbers from one seeded Lcg, and the nails and hinge anchors then reuse the hole positions of
 * their plate. A page comes from an asset cast to a template. Its backdrop is attached later,
 * inside the capture's callback, and g_backdrops keeps the picture. The tests call RegisterAll
 * before they build anything.
 */
#include "app/showcase/showcase.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/registration.h"
#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/lazy.h"
#include "engine/core/weak.h"
#include "engine/render/render.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/render/sprites.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/template/template.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"

namespace showcase {

using eng::GameObject;
using eng::render::Material;
using eng::render::MeshFilter;
using eng::render::MeshRenderer;
using eng::render::Shader;

namespace {

// The ten nail colours (head, then a darker shank), one palette with the placeholder art.
const glm::vec3 kNailColors[10] = {
    {0.93f, 0.30f, 0.33f}, {0.99f, 0.60f, 0.20f}, {0.98f, 0.82f, 0.22f}, {0.45f, 0.80f, 0.32f}, {0.20f, 0.70f, 0.62f},
    {0.28f, 0.62f, 0.95f}, {0.42f, 0.40f, 0.90f}, {0.72f, 0.40f, 0.88f}, {0.96f, 0.50f, 0.72f}, {0.55f, 0.42f, 0.33f},
};
// Indexed with p % 4, the same remainder that picks a plate's depth, so plates of one tint lie in
// one layer.
const glm::vec3 kPlateColors[4] = {{0.45f, 0.75f, 0.93f}, {0.98f, 0.78f, 0.45f}, {0.64f, 0.86f, 0.52f}, {0.86f, 0.64f, 0.88f}};

// a tiny repeatable generator: the benchmark and the screenshots must see one scene
struct Lcg {
    unsigned s;
    // Drops the low eight bits of the state and divides the remaining 24 by 2^24. A float holds
    // 24-bit integers exactly, so the result can be 0 but never reaches 1. The unsigned state
    // wraps on overflow, which the language defines.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
};

// An alpha below 1 also switches the shader: the plates at 0.86 get LitTransparent, while the
// default of 1 stays with Lit. Each call makes a new material, so callers that want sharing must
// keep the pointer.
std::shared_ptr<Material> Lit(glm::vec3 c, float alpha = 1.0f) {
    auto m = std::make_shared<Material>(alpha < 1.0f ? Shader::LitTransparent : Shader::Lit);
    m->SetColor(glm::vec4(c, alpha));
    return m;
}

// The mesh is const and shared, so many objects can show one mesh, as the nails and boxes do. The
// materials keep their order: nails pass a pair, the other objects a single one.
GameObject* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<const eng::render::Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> mats) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(mats));
    return go;
}

// The backdrop's RawImage is given just a texture name, so this list holds a strong reference to
// the picture.
eng::Lazy<std::vector<std::shared_ptr<eng::render::RenderTexture>>> g_backdrops;

}  // namespace

void RegisterAll() {
    eng::ui::RegisterComponents();
    eng::ui::RegisterListComponents();
    eng::ui::RegisterEffectComponents();
    eng::camera::RegisterComponents();
    eng::anim::RegisterComponents();
    eng::render::RegisterRenderComponents();
    // BuildPage casts what it loads to this kind.
    eng::tmpl::RegisterTemplateKind();
    eng::render::sprites::InstallResolver();
}

GameObject* BuildLevelScene(const LevelSpec& spec) {
    GameObject* root = GameObject::Create("Level");
    GameObject* camGo = GameObject::Create("Main Camera", root);
    camGo->GetTransform()->SetPosition({0.0f, 0.4f, -20.0f});
    camGo->GetTransform()->SetEulerAngles({4.0f, 0.0f, 0.0f});
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->SetFieldOfView(40.0f);
    cam->SetClearFlags(eng::CameraClear::Sky);
    cam->SetMain(true);
    eng::render::environment::UpdateEnvironment();

    // the nail materials: one pair per colour, made once and shared, as the game's manager does
    std::vector<std::vector<std::shared_ptr<Material>>> nailMats;
    // The second material moves the colour 55% towards a light grey: red (0.93, 0.30, 0.33)
    // becomes about (0.83, 0.55, 0.56).
    for (const glm::vec3& c : kNailColors) nailMats.push_back({Lit(c), Lit(glm::mix(c, glm::vec3(0.75f), 0.55f))});
    auto nailMesh = std::make_shared<const eng::render::Mesh>(eng::render::meshes::Nail());

    // Sizes, hole angles, radii and tilts share this one stream, so a draw added or removed in the
    // middle changes everything laid out after it for the same seed.
    Lcg rng{spec.seed};
    // At least one plate, since plates and cols are divisors below.
    int plates = std::max(1, spec.plates);
    int nailsLeft = std::max(0, spec.nails);
    // A grid with more rows than columns once there are many plates: 8 plates give ceil(sqrt(4.8))
    // = 3 columns and 3 rows, 40 plates give 5 columns and 8 rows. The cells divide a fixed area
    // of 7.6 by 8, so more plates mean smaller ones.
    int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(plates * 0.6f))));
    int rows = (plates + cols - 1) / cols;
    float cellW = 7.6f / static_cast<float>(cols), cellH = 8.0f / static_cast<float>(std::max(rows, 1));
    GameObject* model = GameObject::Create("Model", root);
    // the model stands turned a little, as a player leaves it, so the shanks show
    model->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
    model->GetTransform()->SetEulerAngles({8.0f, -10.0f, 0.0f});
    for (int p = 0; p < plates; ++p) {
        int col = p % cols, row = p / cols;
        // Columns run right from x -3.8 and rows run down from y 4. With 8 plates the first centre
        // is about (-2.53, 2.67).
        glm::vec2 centre(-3.8f + cellW * (static_cast<float>(col) + 0.5f), 4.0f - cellH * (static_cast<float>(row) + 0.5f));
        // Half extents: a plate is 84% to 108% of its cell wide and 72% to 92% high, so neighbours
        // in a row can overlap a little.
        glm::vec2 half(cellW * (0.42f + 0.12f * rng.Next()), cellH * (0.36f + 0.1f * rng.Next()));
        std::vector<glm::vec2> outline;
        int kind = p % 3;
        if (kind == 0) outline = eng::render::meshes::RectOutline(half * 2.0f);
        else if (kind == 1) outline = eng::render::meshes::CircleOutline(std::min(half.x, half.y), 28);
        else outline = {{-half.x, -half.y}, {half.x, -half.y * 0.6f}, {half.x * 0.7f, half.y}, {-half.x * 0.8f, half.y * 0.8f}};
        // The share is rounded up and the last plate takes the remainder, which may be none: 26
        // nails on 8 plates give six plates 4, the seventh 2 and the eighth 0.
        int nails = p == plates - 1 ? nailsLeft : std::min(nailsLeft, (spec.nails + plates - 1) / plates);
        nailsLeft -= nails;
        std::vector<glm::vec2> holes;
        float inner = std::min(half.x, half.y) * 0.55f;
        for (int n = 0; n < nails; ++n) {
            // One equal slot of the circle per nail, with a shift of up to 0.3 slot. Four nails
            // have slots of 90 degrees and shifts below 27, so neighbours stay more than 63
            // degrees apart.
            float a = 6.2831853f * (static_cast<float>(n) + 0.3f * rng.Next()) / static_cast<float>(std::max(nails, 1));
            // A lone nail sits at the centre and takes no radius from the generator.
            float r = nails == 1 ? 0.0f : inner * (0.55f + 0.45f * rng.Next());
            holes.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        eng::render::meshes::PlateShape shape;
        shape.outline = outline;
        shape.holes = holes;
        shape.thickness = 0.22f;
        auto plateMesh = std::make_shared<const eng::render::Mesh>(eng::render::meshes::Plate(shape));
        // plates hang on their last nail: each turned a little about it, stacked in depth
        GameObject* plate = MeshObject("Item" + std::to_string(p), model, plateMesh,
                                       {Lit(kPlateColors[p % 4], 0.86f)});
        // Layers are 0.35 apart and plates 0.22 thick, so neighbouring layers do not touch. The
        // camera is on the negative side, so a larger remainder lies further back.
        plate->GetTransform()->SetLocalPosition({centre, 0.35f * static_cast<float>(p % 4)});
        // A tilt from -12 to 12 degrees, which the nails follow as children of the plate.
        plate->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, (rng.Next() - 0.5f) * 24.0f});
        // The remainder 2 is the four-cornered outline above, so only those plates swing. A plate
        // may have run out of nails, as plate 38 of 40 does with 150 nails, and then has no hole
        // to anchor to.
        if (spec.hinged && p % 3 == 2 && !holes.empty()) {
            // this one hangs on its last nail and swings there
            auto* body = plate->AddComponent<eng::physics::Rigidbody>();
            body->SetAngularDrag(0.6f);
            auto* box = plate->AddComponent<eng::physics::BoxCollider>();
            box->SetSize({half * 2.0f, shape.thickness});
            auto* hinge = plate->AddComponent<eng::physics::HingeJoint>();
            hinge->SetAnchor({holes.back(), 0.0f});
            hinge->SetAxis({0.0f, 0.0f, 1.0f});
        }
        for (int n = 0; n < nails; ++n) {
            int color = (p * 3 + n) % 10;
            GameObject* nail = MeshObject("Nail" + std::to_string(n), plate, nailMesh, nailMats[static_cast<size_t>(color)]);
            // The -0.11 is half the plate's thickness, towards the camera, so it must follow
            // shape.thickness.
            nail->GetTransform()->SetLocalPosition({holes[static_cast<size_t>(n)], -0.11f});
            // its forward, where the head points, is the viewer's side of the plate
            nail->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            nail->GetTransform()->SetLocalScale(glm::vec3(0.9f));
        }
    }

    // the box row over the model: open boxes in three nail colours
    GameObject* boxes = GameObject::Create("Boxes", root);
    boxes->GetTransform()->SetPosition({-0.6f, 3.2f, -3.0f});
    auto boxMesh = std::make_shared<const eng::render::Mesh>(eng::render::meshes::Box({1.1f, 0.5f, 0.45f}));
    for (int b = 0; b < 3; ++b) {
        GameObject* box = MeshObject("Box" + std::to_string(b), boxes, boxMesh, {Lit(kNailColors[b * 3])});
        box->GetTransform()->SetLocalPosition({-1.35f + 1.35f * static_cast<float>(b), 0.0f, 0.0f});
    }

    // a home part being built: the dissolve shader shows it up to its fill
    auto dissolve = eng::render::materials::Get("Dissolve");
    GameObject* part = MeshObject("HomePart", root,
                                  std::make_shared<const eng::render::Mesh>(eng::render::meshes::Box({0.6f, 0.8f, 0.6f})),
                                  {dissolve});
    part->GetTransform()->SetPosition({2.7f, 3.3f, -3.0f});
    part->GetTransform()->SetEulerAngles({15.0f, 35.0f, 0.0f});
    eng::render::MaterialPropertyBlock block;
    block.SetFloat("_Fill", 0.15f);
    block.SetFloat("_Borderwidth", 0.08f);
    block.SetColor("_Bordercolor", glm::vec4(1.0f, 0.9f, 0.45f, 1.0f));
    block.SetColor("_Color", glm::vec4(0.95f, 0.72f, 0.52f, 1.0f));
    block.SetInt("_DissolveDirection", 1);
    part->GetComponent<MeshRenderer>()->SetPropertyBlock(block, 0);
    return root;
}

void AddBlurredBackdrop(GameObject* page) {
    if (page == nullptr) return;
    // The callback may run after the page is gone. A weak handle lets it notice that and drop the
    // picture.
    eng::Weak<GameObject> weak(page);
    eng::render::RequestBlurredCapture({}, [weak](std::shared_ptr<eng::render::RenderTexture> picture) {
        GameObject* target = weak.Get();
        if (target == nullptr) return;
        auto* go = GameObject::CreateWith<eng::ui::RectTransform>("Backdrop", target);
        // First among the siblings, so the page's other children draw over it.
        go->GetTransform()->SetSiblingIndex(0);
        auto* rt = eng::ui::AsRect(go->GetTransform());
        // Anchors at opposite corners with no extra size make the backdrop follow the page's rect.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        auto* raw = go->AddComponent<eng::ui::RawImage>();
        raw->SetTexture(picture->Name());
        raw->SetColor(glm::vec4(0.8f, 0.8f, 0.85f, 1.0f));
        raw->SetRaycastTarget(false);
        // the page keeps its picture as long as the backdrop shows it
        g_backdrops.Get().push_back(std::move(picture));
    });
}

GameObject* BuildPage(const std::string& address, std::string* error) {
    // The caller may pass no error string, so the loader writes to a local one.
    std::string err;
    auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &err));
    // Null both when loading failed and when the asset is of another kind.
    if (!tmpl) {
        if (error != nullptr) *error = "cannot load " + address + ": " + err;
        return nullptr;
    }
    return tmpl->Instantiate(nullptr, error);
}

}  // namespace showcase
