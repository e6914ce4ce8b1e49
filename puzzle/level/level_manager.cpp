// The level driver's life as a component and the state the level flow hands it; its jobs
// stand in their own files: set-up, box row, routing, outcome, input, collectibles, turning.

#include "puzzle/level/level_manager.h"

#include "data/config/level_rows.h"
#include "data/items/item_id.h"
#include "data/sdk/game_track_event.h"
#include "engine/camera/camera.h"
#include "engine/core/lazy.h"
#include "engine/loop/time.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/utils.h"
#include "puzzle/level/level_manager_state.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

namespace level_detail {

// One store, made at the first call and shared by the static setters and every driver. It belongs
// to no driver, so a source or a level id can be set before one exists.
Shared& S() {
    static eng::Lazy<Shared> shared;
    return shared.Get();
}

void TrackSinceStamp(const char* name, float& stamp) {
    if (stamp <= 0.0f) return;
    GameTrackEvent::TrackEvent(name, {{"time", static_cast<float>(eng::Time::RealTimeSinceStart()) - stamp}});
    stamp = -1.0f;
}

}  // namespace level_detail

using Ev = GameGlobalEventConfig;
using level_detail::S;

void LevelManager::SetModelSource(ModelSource source) { S().modelSource = std::move(source); }
void LevelManager::SetCollectionInfoSource(CollectionInfoSource source) { S().collectionInfos = std::move(source); }
void LevelManager::SetCollectibleMaker(CollectibleMaker maker) { S().collectibleMaker = std::move(maker); }
void LevelManager::SetLevelToPlay(int levelId, LevelType type) {
    S().levelId = levelId;
    S().levelType = type;
}
int LevelManager::PlayLevelId() { return S().levelId; }
void LevelManager::SetPlayerLevelSource(std::function<int()> source) { S().playerLevel = std::move(source); }
int LevelManager::PlayerLevel() {
    if (S().playerLevel) return S().playerLevel();
    return S().levelType == LevelType::Normal ? S().levelId : 1;
}
LevelType LevelManager::PlayLevelType() { return S().levelType; }
// Returned by reference, so that Awake can bind the slot to this driver's node.
eng::Transform*& LevelManager::Model() { return S().model; }
int LevelManager::NailMovingNum() { return LevelGlobal::NailMovingNum(); }

// A model not yet made and one already destroyed both read as null here. Update relies on that to
// tell when a pending model has arrived.
eng::GameObject* LevelManager::LevelObj() const {
    return levelObj_ && levelObj_->IsAlive() ? levelObj_ : nullptr;
}

// The two shared model slots are filled from this driver's node, so the builder must have set
// model before Awake runs. A camera set by the builder is kept; the main camera only fills a gap.
void LevelManager::Awake() {
    Model() = model;
    ItemObj::TurningModel() = model;
    if (!mainCamera) mainCamera = eng::Camera::Main();
    // the box and spare rows rise with a taller screen, keeping their place under the title
    if (eng::GameObject* node = root ? root->GetGameObject()->FindChild("Top/Node") : nullptr) {
        glm::vec3 at = node->GetTransform()->LocalPosition();
        // Only the height is replaced; x and z stay as the scene has them. Without a root or the
        // named node the step is skipped.
        at.y = Utils::GetTargetValByRatio(5.1f, 7.0f, false, true);
        node->GetTransform()->SetLocalPosition(at);
    }
    // One factor goes to all three axes, so the picture keeps its proportions. Tablets take the
    // larger one, 1.95 against 1.74.
    if (bgSp) bgSp->GetTransform()->SetLocalScale(glm::vec3(Utils::IsPad() ? kBgScalePad : kBgScale));
}

// Handlers that read the message's parameter are wrapped as payload handlers, the others as plain
// ones. All are registered under this object, which lets OnDisable drop them with one call by
// instance id; a new one added here needs no line there.
void LevelManager::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Game_ItemObjChangeState, *this, PayloadHandler(this, &LevelManager::OnItemObjChangeState));
    bus.Register(Ev::EventId_Game_SetMatchObjUnlock, *this, PayloadHandler(this, &LevelManager::OnSetMatchObjUnlock));
    bus.Register(Ev::EventId_Game_MatchObjDestroy, *this, PlainHandler(this, &LevelManager::OnMatchObjDestroy));
    bus.Register(Ev::EventId_Game_PlaceNail, *this, PayloadHandler(this, &LevelManager::OnPlaceNail));
    bus.Register(Ev::EventId_Game_LevelRevived, *this, PayloadHandler(this, &LevelManager::OnLevelRevived));
    bus.Register(Ev::EventId_Game_SelectNail, *this, PayloadHandler(this, &LevelManager::OnSelectNailMsg));
    bus.Register(Ev::EventId_Game_UIStageComplete, *this, PlainHandler(this, &LevelManager::OnUIStageComplete));
    bus.Register(Ev::EventId_Game_DealWithRope, *this, PayloadHandler(this, &LevelManager::OnDealWithRope));
    bus.Register(Ev::EventId_Game_ResetRotateModel, *this, PlainHandler(this, &LevelManager::OnResetRotateModel));
    bus.Register(Ev::EventID_Item_Consume, *this, PayloadHandler(this, &LevelManager::OnItemConsume));
    InitShake();
}

void LevelManager::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    StopPreload();
}

// Counted while the driver is enabled, in a level or not; the next load clears it.
void LevelManager::OnItemConsume(const std::any& param) {
    // The pointer form of any_cast gives null for an empty or differently typed payload, so such a
    // message is ignored instead of throwing.
    if (const auto* args = std::any_cast<Module::Race::ItemConsumeArgs>(&param)) {
        LevelGlobal::AddItemUse(args->id, args->num);
    }
}

}  // namespace Orvane
