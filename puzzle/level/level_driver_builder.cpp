#include "puzzle/level/level_driver_builder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/config/config_data.h"
#include "data/config/config_readers.h"
#include "data/config/global_config.h"
#include "data/config/table_reader.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "puzzle/level/level_framing.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/cube_random_color.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/spare_obj.h"

namespace Orvane {

namespace {

constexpr int kNailLayer = 9;
constexpr float kLayerPitch = 0.30f;
constexpr float kPlateThickness = 0.10f;
constexpr float kHeadAboveFace = 0.10f;
constexpr int kSpareSlotPlaces = 7;
constexpr float kCameraTilt = 20.0f;  // degrees down
// four boxes side by side fit a narrow phone's width at the camera's distance
constexpr float kBoxRowScale = 0.7f;
constexpr float kSpareRowScale = 0.7f;
// nails land at half their size: the wider slot shows them nearer the size they had
constexpr float kSpareSlotScale = 1.5f;
constexpr float kCameraDistance = 14.0f;
constexpr float kBgDistance = 22.0f;
constexpr int kBgSortingOrder = -1000;  // before everything else of the scene
// the driver puts the hammer's effect 20 units towards the camera from its hit, behind this
// camera: its burst stands back near the hit, just before it
constexpr float kBurstBeforeHit = 0.5f;
constexpr float kEffectBeforeHit = 20.0f;

// Keeps the box row's width on screen: a phone taller than 16:9 sees more above and below
// instead of losing the outer boxes. The model then stands in the middle of what is left
// between the spare row and the prop bar.
class ViewFitter : public eng::Component {
public:
    void Update() override {
        eng::GameObject* root = GetGameObject()->Parent();
        auto* mgr = root ? root->GetComponent<LevelManager>() : nullptr;
        if (mgr) level_framing::FitView(*mgr);
    }
};

eng::Transform* Child(const std::string& name, eng::GameObject* parent, glm::vec3 at = glm::vec3(0.0f)) {
    auto* t = eng::GameObject::Create(name, parent)->GetTransform();
    t->SetLocalPosition(at);
    return t;
}

void AddSprite(eng::Transform* t, const char* sprite, int order) {
    auto* r = t->GetGameObject()->AddComponent<eng::render::SpriteRenderer>();
    r->SetSpriteName(sprite);
    r->SetSortingOrder(order);
}

// soft see-through plate colours, one after the other
const glm::vec4 kPlateColors[4] = {
    {0.55f, 0.78f, 0.95f, 0.85f}, {0.99f, 0.80f, 0.55f, 0.85f}, {0.68f, 0.88f, 0.58f, 0.85f}, {0.86f, 0.70f, 0.92f, 0.85f}};

void AddMesh(eng::GameObject* go, std::shared_ptr<const eng::render::Mesh> mesh,
             std::vector<std::shared_ptr<eng::render::Material>> materials) {
    go->AddComponent<eng::render::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<eng::render::MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

const std::shared_ptr<const eng::render::Mesh>& NailMesh() {
    static const auto mesh = std::make_shared<const eng::render::Mesh>(eng::render::meshes::Nail());
    return mesh;
}

}  // namespace

LevelManager* BuildLevelDriver(eng::GameObject* parent) {
    // plates never collide with each other nor with the nails' tap spheres: a swinging plate
    // must not jam on its neighbours or on the nails in front of them
    eng::physics::IgnoreLayerCollision(eng::layers::kDefault, eng::layers::kDefault);
    eng::physics::IgnoreLayerCollision(eng::layers::kDefault, kNailLayer);
    auto* rootObj = eng::GameObject::CreateInactive("LevelMgr", parent);
    auto* mgr = rootObj->AddComponent<LevelManager>();
    mgr->root = rootObj->GetTransform();
    auto* topObj = eng::GameObject::Create("Top", rootObj);
    // the box and spare rows tilt with the camera, so they keep their places on the screen
    topObj->GetTransform()->SetLocalEulerAngles({kCameraTilt, 0.0f, 0.0f});
    Child("Node", topObj, {0.0f, 5.1f, 0.0f});
    mgr->top = topObj->GetTransform();
    mgr->model = Child("Model", rootObj);
    auto* node = topObj->FindChild("Node");
    auto* boxes = eng::GameObject::Create("MatchObjPoints", node);
    boxes->GetTransform()->SetLocalScale(glm::vec3(kBoxRowScale));
    for (int i = 0; i < LevelManager::kBoxPositions; ++i) {
        mgr->matchObjPoints[static_cast<std::size_t>(i)] = Child(i == 0 ? "Point" : fmt::format("Point ({0})", i), boxes,
                                                                 {3.0f * (static_cast<float>(i) - 1.5f), 0.0f, 0.0f});
    }
    auto* spare = eng::GameObject::Create("SpareObj", node);
    spare->GetTransform()->SetLocalPosition({0.0f, -1.6f, 0.0f});
    spare->GetTransform()->SetLocalScale(glm::vec3(kSpareRowScale));
    auto* spareObj = spare->AddComponent<SpareObj>();
    for (int i = 0; i < kSpareSlotPlaces; ++i) {
        // the socket is the slot's own sprite: the row's clean-up destroys whatever lies below a slot
        eng::Transform* slot = Child(i == 0 ? "Slot" : fmt::format("Slot ({0})", i), spare);
        slot->SetLocalScale(glm::vec3(kSpareSlotScale));
        AddSprite(slot, "Box/spare_slot", 0);
        spareObj->slotTrans.push_back(slot);
    }
    auto* light = eng::GameObject::CreateInactive("Effect", spare);
    PuzzleLooks::BuildSlotLight(light);
    spareObj->effectObj = light->GetTransform();
    mgr->spareObj = spareObj;
    // the hidden row waits at the right end of the spare row, in a tray of its own
    mgr->hidePlace = Child("HidePlace", node, {3.45f, -1.6f, 0.0f});
    AddSprite(Child("Tray", mgr->hidePlace->GetGameObject(), {0.0f, -0.05f, 0.1f}), "Box/hide_tray", 0);
    mgr->cacheParent = Child("CacheParent", rootObj);
    auto* effect = eng::GameObject::CreateInactive("Prop2Effect", rootObj);
    mgr->prop2Effect = effect->GetTransform();
    mgr->collectionParent = Child("CollectionParent", rootObj);
    auto* cam = eng::GameObject::Create("Main Camera", rootObj);
    // the camera looks down on the model, which only turns about its vertical: the levels are
    // made so that every nail shows from some turn seen from this tilt
    cam->GetTransform()->SetLocalEulerAngles({kCameraTilt, 0.0f, 0.0f});
    cam->GetTransform()->SetLocalPosition(cam->GetTransform()->LocalRotation() * glm::vec3(0.0f, 0.0f, -kCameraDistance));
    auto* camera = cam->AddComponent<eng::Camera>();
    // the background rides with the camera, far behind the model: at this depth the
    // 1080 x 1920 pictures at their scale cover screens from 3:4 to 9:21
    auto* bg = Child("Bg", cam, {0.0f, 0.0f, kBgDistance});
    mgr->bgSp = bg->GetGameObject()->AddComponent<eng::render::SpriteRenderer>();
    mgr->bgSp->SetSortingOrder(kBgSortingOrder);
    cam->AddComponent<ViewFitter>()->Update();
    PuzzleLooks::BuildHammerHit(effect, cam->GetTransform()->Forward() * (kEffectBeforeHit - kBurstBeforeHit));
    camera->SetMain(true);
    mgr->mainCamera = camera;
    rootObj->SetActive(true);
    return mgr;
}

eng::GameObject* BuildFixtureModel(const FixtureLevel& level) {
    auto* root = eng::GameObject::CreateInactive(fmt::format("Level_{0}", level.id));
    std::vector<std::vector<eng::Transform*>> nailsByItem;
    for (const FixtureItem& item : level.items) {
        auto* itemObj = eng::GameObject::Create(fmt::format("f{0:04}_1", item.id), root);
        itemObj->GetTransform()->SetLocalPosition({item.pos.x, item.pos.y, -static_cast<float>(item.layer) * kLayerPitch});
        auto* box = itemObj->AddComponent<eng::physics::BoxCollider>();
        box->SetSize({item.size.x, item.size.y, kPlateThickness});
        eng::render::meshes::PlateShape plate;
        plate.outline = eng::render::meshes::RectOutline(item.size);
        for (const FixtureNail& fn : item.nails) plate.holes.push_back(fn.at);
        plate.thickness = kPlateThickness;
        AddMesh(itemObj, std::make_shared<const eng::render::Mesh>(eng::render::meshes::Plate(plate)),
                {eng::render::materials::Get("Transparent")});
        eng::render::MaterialPropertyBlock tint;
        tint.SetColor("_Color", kPlateColors[static_cast<std::size_t>(item.id) % 4]);
        itemObj->GetComponent<eng::render::MeshRenderer>()->SetPropertyBlock(tint, 0);
        if (item.cubeGroup >= 0) itemObj->AddComponent<CubeRandomColor>()->randomGroup = item.cubeGroup;
        auto* comp = itemObj->AddComponent<ItemObj>();
        comp->hingeJointEnable = item.hinge;
        std::vector<eng::Transform*> nails;
        for (std::size_t n = 0; n < item.nails.size(); ++n) {
            const FixtureNail& fn = item.nails[n];
            std::string holderName = n == 0 ? "Dingzi01" : fmt::format("Dingzi01 ({0})", n);
            auto* holder = eng::GameObject::Create(holderName, itemObj);
            holder->GetTransform()->SetLocalPosition({fn.at.x, fn.at.y, -kPlateThickness / 2.0f});
            eng::GameObject::Create("Sprite", holder);
            auto* nailObj = eng::GameObject::Create("Dingzi01", holder);
            nailObj->SetLayer(kNailLayer);
            // the nail looks at the viewer: its forward is the model's -z
            nailObj->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            auto* tap = nailObj->AddComponent<eng::physics::SphereCollider>();
            tap->SetRadius(0.32f);
            auto* head = Child("Head", nailObj, {0.0f, 0.0f, kHeadAboveFace});
            AddMesh(Child("Mesh", nailObj)->GetGameObject(), NailMesh(), {});
            auto* mesh2 = Child("Mesh2", nailObj)->GetGameObject();
            AddMesh(mesh2, NailMesh(), {});
            mesh2->SetActive(false);
            auto* nail = nailObj->AddComponent<NailObj>();
            nail->ShapeType = static_cast<MatchShapeType>(fn.shape);
            nail->rayPoint = head;
            if (fn.ice > 0) {
                nail->nailType = NailType::Ice;
                nail->IceNeedTime = fn.ice;
                Child("nail_ice", nailObj);
            }
            nails.push_back(nailObj->GetTransform());
        }
        nailsByItem.push_back(std::move(nails));
    }
    for (std::size_t r = 0; r < level.ropes.size(); ++r) {
        auto* ropeObj = eng::GameObject::Create(r == 0 ? "Rope" : fmt::format("Rope ({0})", r), root);
        auto* rope = ropeObj->AddComponent<eng::rope::Rope>();
        std::vector<eng::Weak<eng::Transform>> targets;
        for (auto [itemId, nailIndex] : level.ropes[r]) {
            for (std::size_t i = 0; i < level.items.size(); ++i) {
                if (level.items[i].id == itemId) targets.emplace_back(nailsByItem[i][static_cast<std::size_t>(nailIndex)]);
            }
        }
        rope->SetAttachments(std::move(targets));
    }
    if (level.dress) level.dress(*root);
    return root;
}

namespace {

struct Installed {
    std::unique_ptr<GameConfig::Game_LevelCfgReader> levels;
    std::unique_ptr<GameConfig::Game_Level_ItemCfgReader> previousItems;
    std::vector<FixtureLevel> fixtures;
};

}  // namespace

std::shared_ptr<void> InstallFixtureLevels(const std::vector<FixtureLevel>& levels) {
    auto installed = std::make_shared<Installed>();
    installed->fixtures = levels;
    nlohmann::json levelRows = nlohmann::json::array();
    nlohmann::json itemRows = nlohmann::json::array();
    for (const FixtureLevel& level : levels) {
        nlohmann::json ids = nlohmann::json::array();
        for (const FixtureItem& item : level.items) {
            const int rowId = level.id * 1000 + item.id;
            ids.push_back(rowId);
            nlohmann::json colors = nlohmann::json::array();
            for (const FixtureNail& n : item.nails) colors.push_back(n.color);
            nlohmann::json previous = nlohmann::json::array();
            for (int p : item.previous) previous.push_back(level.id * 1000 + p);
            if (previous.empty()) previous.push_back(-1);
            // one nail per palette position in item order: "num" draws exactly these
            itemRows.push_back({{"id", rowId},
                                {"name", fmt::format("f{0:04}_1", item.id)},
                                {"bp", ""},
                                {"num", item.nails.size()},
                                {"colorIndexs", colors},
                                {"previousIds", previous}});
        }
        levelRows.push_back({{"id", level.id},
                             {"name", level.name},
                             {"template_path", fmt::format("Levels/Level_{0}", level.id)},
                             {"nail_ids", ids},
                             {"match_indexs", level.matchIndexs},
                             {"match_colors", level.matchColors},
                             {"match_colors_rd", level.matchColorsRd},
                             {"bg_path", fmt::format("bg_guanqia_{0:02}", 1 + level.id % 3)},
                             {"info_scale", level.infoScale},
                             {"info_angle", {0, 0, 0}},
                             {"rotate_strength", 1.1},
                             {"random_color", level.randomColor},
                             {"box_weights", level.boxWeights},
                             {"isUseweight", level.isUseweight}});
    }
    installed->levels = GameConfig::BuildReader<GameConfig::Game_LevelCfgReader>(
        nlohmann::json{{"game_level", levelRows}}.dump());
    GlobalConfig::LevelCfgs() = installed->levels->GetAll();
    auto& items = GameConfig::ConfigData::game_level_item;
    installed->previousItems = std::move(items);
    items = GameConfig::BuildReader<GameConfig::Game_Level_ItemCfgReader>(
        nlohmann::json{{"game_level_item", itemRows}}.dump());
    if (GlobalConfig::DefaultSpareSlotNum() <= 0) GlobalConfig::DefaultSpareSlotNum() = 5;
    if (GlobalConfig::MaxSpareSlotNum() <= 0) GlobalConfig::MaxSpareSlotNum() = 7;
    std::weak_ptr<Installed> weak = installed;
    LevelManager::SetModelSource([weak](const GameConfig::Game_LevelCfg& row, eng::Transform*,
                                        LevelManager::ModelCallback done, bool& isLoading) {
        isLoading = false;
        auto alive = weak.lock();
        if (!alive) return;
        for (const FixtureLevel& level : alive->fixtures) {
            if (level.id == row.id) {
                auto* model = BuildFixtureModel(level);
                model->SetActive(true);
                done(model);
                return;
            }
        }
    });
    return installed;
}

}  // namespace Orvane
