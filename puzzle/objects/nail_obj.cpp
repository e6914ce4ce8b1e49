/*
 * Runs a nail from its place on a plate to a slot: it tests whether something covers the nail,
 * flies it to its target and keeps its ice count. Awake caches the meshes, the holder's sprite and
 * the plate's name from the hierarchy, and the other methods rely on these. CheckIsCanSelect
 * combines the cover test with the ice test, while PlayMove reparents the nail and keeps the
 * level's count of moving nails in step with its own flag.
 */
#include "puzzle/objects/nail_obj.h"

#include <fmt/format.h>

#include "data/startup/game_manager.h"
#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

// Expects the nail to hang under a holder that hangs under the plate. The plate's name and the
// holder's sprite are read here once, so they stay known after PlayMove has moved the nail to
// another parent.
void NailObj::Awake() {
    auto* go = GetGameObject();
    rig_ = go->GetComponent<eng::physics::Rigidbody>();
    if (!rig_) rig_ = go->AddComponent<eng::physics::Rigidbody>();
    rig_->SetIsKinematic(true);
    mesh_ = GetTransform()->Find("Mesh");
    mesh2_ = GetTransform()->Find("Mesh2");
    if (mesh_) localPos_ = mesh_->LocalPosition();
    if (mesh_) meshRenderer_ = mesh_->GetGameObject()->GetComponent<eng::render::MeshRenderer>();
    if (mesh2_) meshRenderer2_ = mesh2_->GetGameObject()->GetComponent<eng::render::MeshRenderer>();
    eng::Transform* holder = GetTransform()->GetParent();
    if (holder) {
        slotTran_ = holder->Find("Sprite");
        if (holder->GetParent()) parentName_ = holder->GetParent()->GetGameObject()->Name();
    }
    iceTrans_ = GetTransform()->Find("nail_ice");
    if (iceTrans_) {
        iceAnima_ = iceTrans_->GetGameObject()->GetComponentInChildren<eng::anim::Animation>(true);
        // a model that brings no ice art of its own gets the common shell
        if (!iceAnima_) iceAnima_ = PuzzleLooks::BuildIce(iceTrans_->GetGameObject());
    }
    // Falls back to the nail itself, so RaySphere can use rayPoint without a null test.
    if (!rayPoint) rayPoint = GetTransform()->Find("Head");
    if (!rayPoint) rayPoint = GetTransform();
}

void NailObj::OnDisable() {
    if (mesh_) eng::tween::Kill(mesh_);
    eng::tween::Kill(GetTransform());
    seqRay_.Kill();
    seqMove_.Kill();
    seqRay_ = {};
    seqMove_ = {};
}

// ShapeType must be set before this call, since it decides whether the star mark shows. The nail
// ends up with Mesh visible and Mesh2 hidden, as after SetOutlineActive(false).
void NailObj::Init(MatchColorType colorType) {
    ColorType = colorType;
    // shared per colour, so every nail of a colour draws in one batch
    if (meshRenderer_) meshRenderer_->SetSharedMaterials(GameManager::GetNailMaterials(colorType, false));
    if (meshRenderer2_) meshRenderer2_->SetSharedMaterials(GameManager::GetNailMaterials(colorType, true));
    if (mesh_) {
        PuzzleLooks::ShowStarMark(mesh_->GetGameObject(), MatchObj::SpriteName("Box/box_star_", colorType),
                                  ShapeType == MatchShapeType::Star);
    }
    if (mesh_) mesh_->GetGameObject()->SetActive(true);
    if (mesh2_) mesh2_->GetGameObject()->SetActive(false);
}

// Returns true when the nail is covered. A larger rayScale gives a smaller sphere: a world scale
// of 1 with rayScale 2 gives a radius of 0.5. With playMove false it is a pure query, without
// nudge or log.
bool NailObj::RaySphere(bool playMove) {
    glm::vec3 centre = rayPoint->Position();
    float radius = rayPoint->LossyScale().x / rayScale;
    eng::physics::OverlapSphere(centre, radius, eng::layers::GetMask({"Default"}), overlaps_);
    if (overlaps_.empty()) return false;
    bool blocked = false;
    for (eng::physics::Collider* c : overlaps_) {
        // The nail's own plate is recognised by name, not by pointer, so a collider that shares
        // that name does not count as a cover.
        if (c->GetGameObject()->Name() != parentName_) {
            blocked = true;
            break;
        }
    }
    if (!blocked || !playMove) return blocked;
    QuenraLogger::Log("检测到：" + overlaps_.front()->GetGameObject()->Name());
    if (mesh_) {
        // Starting again from the rest position keeps quick repeated taps from shifting the mesh a
        // little further each time.
        eng::tween::Kill(mesh_);
        mesh_->SetLocalPosition(localPos_);
        if (seqRay_.IsActive()) {
            seqRay_.Restart();
        } else {
            seqRay_ = eng::tween::CreateSequence();
            // The mesh goes 0.04 along its local z and back within 0.3 s. Without auto-kill the
            // finished sequence stays available for the Restart above.
            seqRay_.Append(eng::tween::LocalMoveZ(mesh_, localPos_.z + 0.04f, 0.1f))
                .Append(eng::tween::LocalMove(mesh_, localPos_, 0.2f))
                .SetAutoKill(false)
                .SetTarget(this);
        }
    }
    return true;
}

// The cover test comes first, so a covered nail gives its nudge even when frozen. A frozen nail
// that is uncovered is refused without movement.
bool NailObj::CheckIsCanSelect() {
    if (RaySphere(true)) return false;
    if (nailType == NailType::Ice && IceNeedTime > 0) {
        QuenraLogger::Log(fmt::format("冰冻钉子，还剩次数：{0}", IceNeedTime));
        return false;
    }
    return true;
}

// Reads the current hierarchy, unlike the cached parentName_, so ask for the plate before PlayMove
// changes the parent.
ItemObj* NailObj::GetItemObj() const {
    eng::Transform* holder = GetTransform()->GetParent();
    if (!holder || !holder->GetParent()) return nullptr;
    return holder->GetParent()->GetGameObject()->GetComponent<ItemObj>();
}

void NailObj::PlayMove(eng::Transform* parent, std::function<void()> cb) {
    if (isMoving_) return;
    isMoving_ = true;
    LevelGlobal::NailMovingNum() += 1;
    eng::Transform* t = GetTransform();
    // Keeps the world pose, so the nail does not jump; the later local tweens to zero then lead it
    // to the new parent's origin.
    t->SetParent(parent, true);
    eng::tween::Kill(t);
    seqMove_.Kill();
    glm::vec3 lift = t->Position() + t->Forward() * 2.0f;
    seqMove_ = eng::tween::CreateSequence();
    seqMove_.Insert(0.0f, eng::tween::Move(t, lift, 0.3f).OnStart([this] { PlayRotate(); }))
        .Insert(0.3f, eng::tween::LocalMove(t, glm::vec3(0.0f), 0.2f))
        .Insert(0.3f, eng::tween::Scale(t, 0.5f, 0.2f).OnStart([this] { PlayRotate(); }))
        .Insert(0.3f, eng::tween::LocalRotate(t, glm::vec3(0.0f, 180.0f, 0.0f), 0.2f))
        .SetTarget(this)
        .OnComplete([this, t, cb = std::move(cb)] {
            // The count and the flag are settled before the callback, so code called from it
            // already sees this nail as landed. The exact pose is set as well.
            LevelGlobal::NailMovingNum() -= 1;
            isMoving_ = false;
            t->SetLocalPosition(glm::vec3(0.0f));
            t->SetLocalEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
            t->SetLocalScale(glm::vec3(0.5f));
            if (cb) cb();
        });
}

// FastBeyond360 is needed because 360 degrees is the same pose as 0, and a shortest-path turn
// would not move.
void NailObj::PlayRotate() {
    if (!mesh_) return;
    eng::tween::Kill(mesh_);
    mesh_->SetLocalEulerAngles(glm::vec3(0.0f));
    eng::tween::LocalRotate(mesh_, glm::vec3(0.0f, 0.0f, 360.0f), 0.3f, eng::tween::RotateMode::FastBeyond360);
}

void NailObj::ActiveSolotTran(bool active) {
    if (slotTran_) slotTran_->GetGameObject()->SetActive(active);
}

// Shows exactly one of the two meshes. If either is missing nothing changes, so the nail cannot
// vanish.
void NailObj::SetOutlineActive(bool active) {
    if (!mesh_ || !mesh2_) return;
    mesh2_->GetGameObject()->SetActive(active);
    mesh_->GetGameObject()->SetActive(!active);
}

// The count left after the step picks the clip. From 4 to 3 plays nothing, 3 to 2 plays entry 2,
// and 1 to 0 plays entry 0. The shell stays visible until ClearIceState.
void NailObj::UpdateIceType() {
    if (IceNeedTime <= 0) return;
    IceNeedTime -= 1;
    // the clip table holds three cracks; a count set higher cracks silently until it is in range
    if (iceTrans_ && IceNeedTime < static_cast<int>(iceAnimaAry_.size())) {
        lastIceClip_ = iceAnimaAry_[static_cast<std::size_t>(IceNeedTime)];
        if (iceAnima_) iceAnima_->Play(lastIceClip_);
    }
}

// nailType remains Ice; the zero count alone is what lets CheckIsCanSelect pass the nail.
void NailObj::ClearIceState() {
    IceNeedTime = 0;
    if (iceTrans_) iceTrans_->GetGameObject()->SetActive(false);
}

}  // namespace Orvane
