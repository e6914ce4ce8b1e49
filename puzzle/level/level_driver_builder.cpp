#include "puzzle/level/level_driver_builder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/config/config_data.h"
#include "data/config/config_readers.h"
#include "data/config/global_config.h"
#include "data/config/table_reader.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"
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

eng::Transform* Child(const char* name, eng::GameObject* parent, glm::vec3 at = glm::vec3(0.0f)) {
    auto* t = eng::GameObject::Create(name, parent)->GetTransform();
    t->SetLocalPosition(at);
    return t;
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
    auto* boxes = eng::GameObject::Create("MatchObjPoints", topObj->FindChild("Node"));
    for (int i = 0; i < LevelManager::kBoxPositions; ++i) {
        mgr->matchObjPoints[static_cast<std::size_t>(i)] =
            Child("Point", boxes, {3.0f * (static_cast<float>(i) - 1.5f), 0.0f, 0.0f});
    }
    auto* spare = eng::GameObject::Create("SpareObj", topObj->FindChild("Node"));
    spare->GetTransform()->SetLocalPosition({0.0f, -1.6f, 0.0f});
    auto* spareObj = spare->AddComponent<SpareObj>();
    for (int i = 0; i < kSpareSlotPlaces; ++i) {
        spareObj->slotTrans.push_back(Child("Slot", spare));
    }
    mgr->spareObj = spareObj;
    mgr->hidePlace = Child("HidePlace", rootObj, {12.0f, 5.1f, 0.0f});
    mgr->cacheParent = Child("CacheParent", rootObj);
    mgr->prop2Effect = Child("Prop2Effect", rootObj);
    mgr->collectionParent = Child("CollectionParent", rootObj);
    auto* cam = eng::GameObject::Create("Main Camera", rootObj);
    // the camera looks down on the model, which only turns about its vertical: the levels are
    // made so that every nail shows from some turn seen from this tilt
    cam->GetTransform()->SetLocalEulerAngles({kCameraTilt, 0.0f, 0.0f});
    cam->GetTransform()->SetLocalPosition(cam->GetTransform()->LocalRotation() * glm::vec3(0.0f, 0.0f, -14.0f));
    auto* camera = cam->AddComponent<eng::Camera>();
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
            Child("Mesh", nailObj);
            Child("Mesh2", nailObj)->GetGameObject()->SetActive(false);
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
                             {"bg_path", "bg_guanqia_01"},
                             {"info_scale", level.infoScale},
                             {"info_angle", {0, 0, 0}},
                             {"rotate_strength", 1.1},
                             {"random_color", 0},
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
