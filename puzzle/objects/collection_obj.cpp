/*
 * Lets a tap collect an event item that rides on a nail: it is counted at once, flies to its
 * event's counter and then hides. Init must come before OnClick, which ignores taps until it has
 * the info and again once the item is collected. OnClick publishes the Add event first; the Update
 * event follows when the flight ends, or at once if MoveTargetDic, which the instances share, has
 * no live target for the id.
 */
#include "puzzle/objects/collection_obj.h"

#include "engine/camera/camera.h"
#include "engine/core/lazy.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

std::map<int, eng::Transform*>& CollectionObj::MoveTargetDic() {
    static eng::Lazy<std::map<int, eng::Transform*>> dic;
    return dic.Get();
}

void CollectionObj::Awake() {
    auto* go = GetGameObject();
    auto* rig = go->GetComponent<eng::physics::Rigidbody>();
    if (!rig) rig = go->AddComponent<eng::physics::Rigidbody>();
    rig->SetUseGravity(false);
    rig->SetIsKinematic(true);
    auto* col = go->AddComponent<eng::physics::SphereCollider>();
    col->SetRadius(0.5f);
    col->SetCenter({0.0f, 0.2f, 0.0f});
}

void CollectionObj::Init(const CollectionInfo& info, eng::Transform* parentTran) {
    info_ = info;
    hasInfo_ = true;
    parentTran_ = parentTran;
    isCollect_ = false;
}

void CollectionObj::OnClick() {
    if (isCollect_ || !hasInfo_) return;
    isCollect_ = true;
    auto& bus = PubSubManager::instance();
    bus.Publish(GameGlobalEventConfig::EventId_Game_LevelCollectionAdd, info_);
    Utils::PlayAudio("level_ClickItemEvent");
    auto it = MoveTargetDic().find(info_.id);
    if (it == MoveTargetDic().end() || !it->second) {
        bus.Publish(GameGlobalEventConfig::EventId_Game_LevelCollectionUpdate, info_);
        // counted already: left on its nail it would catch the taps meant for the nail
        GetGameObject()->SetActive(false);
        return;
    }
    eng::Transform* t = GetTransform();
    // Off the nail before the flight, so that hiding the plate it came from does not hide it
    // halfway when the new parent lies outside that plate.
    if (parentTran_) t->SetParent(parentTran_, true);
    glm::vec3 target = it->second->Position();
    if (auto* cam = eng::Camera::Main()) target += 2.0f * cam->GetTransform()->Forward();
    // rfind from position 0 tests for a prefix, so a name with a suffix still matches.
    const bool musical = GetGameObject()->Name().rfind("Collect_musical", 0) == 0;
    eng::tween::LocalRotate(t, musical ? glm::vec3(45.0f, -180.0f, 0.0f) : glm::vec3(-45.0f, 0.0f, 0.0f), 0.5f);
    // The callback gets its own copy, so a later Init cannot change what this flight reports.
    const CollectionInfo info = info_;
    eng::tween::Move(t, target, 0.8f).SetTarget(this).OnComplete([this, info] {
        GetGameObject()->SetActive(false);
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelCollectionUpdate, info);
    });
}

}  // namespace Orvane
