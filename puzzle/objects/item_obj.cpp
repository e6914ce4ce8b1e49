/*
 * Runs a plate from nailed to loose: kinematic while two or more nails hold it, swinging on a
 * hinge with one, falling with none. Init and InitRandom colour the nails, then share InitOther,
 * which locks, registers and dresses the plate. SelectNail takes nails off and CheckRemainNail
 * moves state_ through Connect to Break, publishing each change, while BreakItem jumps straight to
 * Break. From then on FixedUpdate and OnShakeForce push the body, and Update hides it once it is
 * far away. OnDisable ends the tweens and event registrations.
 */
#include "puzzle/objects/item_obj.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/tesk_config.h"
#include "data/startup/game_manager.h"
#include "engine/core/lazy.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/objects/conveyor.h"
#include "puzzle/objects/cube_random_color.h"
#include "puzzle/objects/item_add.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

namespace {

constexpr float kTipOverSpeed = 0.1f;  // radians a second: too slow to see, enough to leave a balance

// Whether the centre of mass stands straight above the hinge (plate space), where gravity
// gives the plate no turn at all.
bool BalancedOn(const eng::physics::Rigidbody& body, const eng::physics::HingeJoint& hinge, const eng::Transform* plate) {
    const glm::vec3 axis = glm::normalize(hinge.Axis());
    glm::vec3 arm = body.CenterOfMass() - hinge.Anchor();
    arm -= glm::dot(arm, axis) * axis;  // along the hinge it makes no difference
    const glm::vec3 up = plate->InverseTransformDirection(glm::vec3(0.0f, 1.0f, 0.0f));
    const float along = glm::dot(arm, up);
    // The centre must be above the hinge, and its sideways offset under a thousandth of its
    // height: at 0.5 above, less than 0.0005. A plate hanging below has a negative height and
    // fails the first test.
    return along > 1e-3f && glm::length(arm - along * up) < 1e-3f * along;
}

bool HiddenFunc(const char* name) {
    const auto& hidden = TeskConfig::data().HIDDEN_FUNC;
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

}  // namespace

// nailObjs_ is the full set, gathered once; nailObjList_ is copied from it at Init and shrinks as
// nails go. The body starts kinematic so that the plate stays put until CheckRemainNail releases
// it.
void ItemObj::Awake() {
    nailObjs_ = GetGameObject()->GetComponentsInChildren<NailObj>();
    rig_ = GetGameObject()->GetComponent<eng::physics::Rigidbody>();
    if (!rig_) rig_ = GetGameObject()->AddComponent<eng::physics::Rigidbody>();
    rig_->SetIsKinematic(true);
    meshRenderer_ = GetGameObject()->GetComponent<eng::render::MeshRenderer>();
}

// hideTween_ is killed here and not in ClearTweener, so locking or unlocking a plate does not
// cancel a pending hide from BreakItem.
void ItemObj::OnDisable() {
    Register(false);
    ClearTweener();
    hideTween_.Kill();
}

void ItemObj::Init(const GameConfig::Game_Level_ItemCfg* itemCfg, bool isRandomColor) {
    itemCfg_ = itemCfg;
    // The working list must be refilled before InitICeList, which reads it.
    nailObjList_ = nailObjs_;
    InitICeList();
    state_ = ItemObjState::None;
    std::vector<MatchColorType> colors;
    if (itemCfg_ && !itemCfg_->colorIndexs.empty()) {
        // Each configured colour is used once in shuffled order, and further nails draw at random
        // from the same list: three entries with num 5 give those three and two repeats. Entries
        // count from 1, hence the entry - 1 below.
        std::vector<int> shuffled = Utils::RandomSortList(itemCfg_->colorIndexs);
        for (int i = 0; i < itemCfg_->num; ++i) {
            int entry = i < static_cast<int>(shuffled.size())
                            ? shuffled[static_cast<std::size_t>(i)]
                            : shuffled[static_cast<std::size_t>(
                                  eng::random::Shared().Range(0, static_cast<int>(shuffled.size())))];
            colors.push_back(LevelGlobal::GetMatchColorType(entry - 1));
        }
    }
    GiveColors(colors);
    InitOther(isRandomColor);
}

// Same set-up as Init, but the caller has already chosen the colours. The two must keep the same
// order of steps.
void ItemObj::InitRandom(const GameConfig::Game_Level_ItemCfg* itemCfg,
                         const std::vector<MatchColorType>& nailColorList, bool isRandomColor) {
    itemCfg_ = itemCfg;
    nailObjList_ = nailObjs_;
    InitICeList();
    state_ = ItemObjState::None;
    GiveColors(nailColorList);
    InitOther(isRandomColor);
}

// Pairs colours with nails by index. Nails beyond the end of the colour list are not initialized,
// which is logged when there is a config row; surplus colours are ignored.
void ItemObj::GiveColors(const std::vector<MatchColorType>& colors) {
    for (std::size_t i = 0; i < nailObjs_.size(); ++i) {
        if (i < colors.size()) {
            nailObjs_[i]->Init(colors[i]);
        } else if (itemCfg_) {
            QuenraLogger::LogError("钉子和配表数量不一致：" + itemCfg_->name + "  " + itemCfg_->bp);
        }
    }
}

void ItemObj::InitICeList() {
    iceNailList_.clear();
    for (NailObj* nail : nailObjList_) {
        if (nail->nailType == NailType::Ice) iceNailList_.push_back(nail);
    }
    // With Ice hidden by the config the nails lose their ice and the list is emptied, so
    // DealWithIceType has nothing left to update.
    if (HiddenFunc("Ice")) {
        for (NailObj* nail : iceNailList_) nail->ClearIceState();
        iceNailList_.clear();
    }
}

void ItemObj::InitOther(bool isRandomColor) {
    if (!itemCfg_) return;
    const auto& previous = itemCfg_->previousIds;
    // No previous ids, or a first id of -1, means the plate is open from the start. With ids 3 and
    // 5 it stays locked until both have been reported to OnItemObjUnlock.
    isNailUnlock_ = previous.empty() || previous.front() == -1;
    if (!isNailUnlock_) SetNailUnLock(false);
    Register(true);
    auto* cube = GetGameObject()->GetComponent<CubeRandomColor>();
    // This has to run before InitLooks: the drawn materials must be on the renderer when oMats_ is
    // read, and a see-through set given here makes InitLooks keep it instead of building one.
    if (cube && isRandomColor) {
        if (auto sets = GameManager::GetRandomCubeColor(cube->randomGroup, cube->randomIndex == 0)) {
            cube->Init((*sets)[0]);
            SetSeeThroughMaterials((*sets)[1]);
        }
    }
    InitLooks();
    if (auto* belt = GetGameObject()->GetComponent<ConveyerBelt>()) belt->Init();
}

// Records the ordinary look in oMats_ and tint_, then settles the see-through look by priority: a
// set already given, then the materials named in tMatNames, then faded copies of the plate's own.
void ItemObj::InitLooks() {
    // a template may put the renderer after the item
    if (!meshRenderer_) meshRenderer_ = GetGameObject()->GetComponent<eng::render::MeshRenderer>();
    if (!meshRenderer_) return;
    oMats_ = meshRenderer_->SharedMaterials();
    eng::render::MaterialPropertyBlock block;
    meshRenderer_->GetPropertyBlock(block, 0);
    tinted_ = block.Has("_Color");
    tint_ = block.GetColor("_Color");
    if (!tMats_.empty()) return;
    std::vector<std::shared_ptr<eng::render::Material>> named;
    for (const std::string& name : tMatNames) {
        if (auto m = eng::render::materials::Get(name)) named.push_back(std::move(m));
    }
    if (!named.empty()) {
        SetSeeThroughMaterials(named);
        return;
    }
    // the models name none: the plate's own colours, faded
    for (std::size_t i = 0; i < oMats_.size(); ++i) {
        if (!oMats_[i]) continue;
        auto faded = std::make_shared<eng::render::Material>(*oMats_[i]);
        faded->SetShader(eng::render::Shader::LitTransparent);
        faded->SetRenderQueue(eng::render::kQueueTransparent);
        // A tint in slot 0's property block overrides the material's colour on screen, so the
        // faded copy of that slot starts from the tint.
        glm::vec4 c = i == 0 && tinted_ ? tint_ : oMats_[i]->Color();
        c.a = kSeeThroughAlpha;
        faded->SetColor(c);
        tMats_.push_back(std::move(faded));
        tAlphas_.push_back(kSeeThroughAlpha);
    }
}

// Works on copies, because the unlock flash animates their alpha and other plates may share the
// originals. tAlphas_ runs parallel to tMats_ and holds the alpha to return to; a null material is
// skipped in both, so the indices still match.
void ItemObj::SetSeeThroughMaterials(const std::vector<std::shared_ptr<eng::render::Material>>& mats) {
    tMats_.clear();
    tAlphas_.clear();
    for (const auto& m : mats) {
        if (!m) continue;
        tMats_.push_back(std::make_shared<eng::render::Material>(*m));
        tAlphas_.push_back(m->Color().a);
    }
}

// Needs meshRenderer_, which the callers check first. Only slot 0 carries the tint, so that is the
// block changed here and restored on the way back.
void ItemObj::WearSeeThrough(bool on) {
    meshRenderer_->SetSharedMaterials(on ? tMats_ : oMats_);
    if (!tinted_) return;
    // the model's tint would cover the see-through colour
    eng::render::MaterialPropertyBlock block;
    meshRenderer_->GetPropertyBlock(block, 0);
    if (on) {
        block.Remove("_Color");
    } else {
        block.SetColor("_Color", tint_);
    }
    meshRenderer_->SetPropertyBlock(block, 0);
}

// Switches the pressed look on or off together with the outlines of the nails still in the plate.
// It does nothing, outlines included, when there is no see-through set.
void ItemObj::SetMeshFocus(bool active) {
    if (tMats_.empty() || !meshRenderer_) return;
    WearSeeThrough(active);
    for (NailObj* nail : nailObjList_) nail->SetOutlineActive(active);
}

// The sequences are stopped before the alphas are put back, since a flash still running would
// write over them.
void ItemObj::ClearTweener() {
    delayTween_.Kill();
    for (auto& seq : seqList_) seq.Kill();
    seqList_.clear();
    // a flash cut short leaves the see-through look as it was
    for (std::size_t i = 0; i < tMats_.size() && i < tAlphas_.size(); ++i) {
        glm::vec4 c = tMats_[i]->Color();
        c.a = tAlphas_[i];
        tMats_[i]->SetColor(c);
    }
    eng::tween::Kill(GetTransform());
}

// isRegister_ makes repeated calls harmless in both directions, so the handlers are not added
// twice when a plate is set up again.
void ItemObj::Register(bool enable) {
    auto& bus = PubSubManager::instance();
    if (!enable) {
        if (isRegister_) bus.unRegister(GetInstanceId());
        isRegister_ = false;
        return;
    }
    if (isRegister_) return;
    isRegister_ = true;
    bus.Register(Ev::EventId_Game_ItemObjUnlock, *this, PayloadHandler(this, &ItemObj::OnItemObjUnlock));
    bus.Register(Ev::EventId_Game_ItemObjHide, *this, PlainHandler(this, &ItemObj::OnItemObjHide));
    bus.Register(Ev::EventId_Game_ShakeForce, *this, PayloadHandler(this, &ItemObj::OnShakeForce));
}

// Opens the plate once every previous id is a key in the published map; the flag stored with the
// id is not read. With previous ids 3 and 5, a map holding just 3 leaves it locked. A payload of
// another type is ignored.
void ItemObj::OnItemObjUnlock(const std::any& param) {
    if (!itemCfg_ || isNailUnlock_) return;
    const auto* freed = std::any_cast<std::map<int, bool>>(&param);
    if (!freed) return;
    for (int id : itemCfg_->previousIds) {
        if (!freed->count(id)) return;
    }
    isNailUnlock_ = true;
    SetNailUnLock(true);
    unlockEvent.Invoke();
}

// Opens the plate without waiting for its previous ids and, unlike OnItemObjUnlock, without
// invoking unlockEvent.
void ItemObj::ForceUnlock() {
    if (isNailUnlock_) return;
    isNailUnlock_ = true;
    SetNailUnLock(true);
}

// Locking hides the nails at once and shows the mark. Unlocking flashes the plate first and brings
// the nails back through a delayed call; ClearTweener at the top cancels whatever an earlier call
// still had running.
void ItemObj::SetNailUnLock(bool isUnLock) {
    ClearTweener();
    if (!isUnLock) {
        for (NailObj* nail : nailObjList_) nail->GetGameObject()->SetActive(false);
        PuzzleLooks::ShowLockMark(GetGameObject(), true);
        return;
    }
    if (meshRenderer_ && !tMats_.empty()) {
        WearSeeThrough(true);
        for (std::size_t i = 0; i < tMats_.size(); ++i) {
            // The lambdas hold the material itself and not its index, so it outlives a change of
            // tMats_ while the flash runs.
            const std::shared_ptr<eng::render::Material> mat = tMats_[i];
            auto get = [mat] { return mat->Color().a; };
            auto set = [mat](float a) {
                glm::vec4 c = mat->Color();
                c.a = a;
                mat->SetColor(c);
            };
            eng::tween::Sequence flash = eng::tween::CreateSequence();
            flash.Append(eng::tween::To<float>(get, set, 1.0f, kFlashIn, this))
                .Append(eng::tween::To<float>(get, set, 0.0f, kFlashOut, this))
                .Append(eng::tween::To<float>(get, set, 1.0f, kFlashBack, this))
                .SetTarget(this)
                .OnComplete([this, mat, alpha = i < tAlphas_.size() ? tAlphas_[i] : kSeeThroughAlpha] {
                    // the flash ends bright; the pressed look must stay see-through afterwards
                    glm::vec4 c = mat->Color();
                    c.a = alpha;
                    mat->SetColor(c);
                    SetMeshFocus(false);
                });
            seqList_.push_back(flash);
        }
    }
    // the flash shows first; the nails come out once it has played
    delayTween_ = eng::tween::DelayedCall(
        0.5f,
        [this] {
            // The list is read when the call fires, so nails taken off in the meantime are not
            // switched on again.
            for (NailObj* nail : nailObjList_) nail->GetGameObject()->SetActive(true);
            PuzzleLooks::ShowLockMark(GetGameObject(), false);
        },
        true, this);
}

void ItemObj::OnItemObjHide() {
    if (state_ == ItemObjState::Break) GetGameObject()->SetActive(false);
}

void ItemObj::OnShakeForce(const std::any& param) {
    if (state_ != ItemObjState::Break || !rig_) return;
    if (const auto* force = std::any_cast<glm::vec3>(&param)) rig_->AddForce(*force);
}

// Returns false for null and for a nail not in the list, such as one already pulled, so a second
// call for the same nail changes nothing. The nail leaves the list before CheckRemainNail, which
// goes by the list's size.
bool ItemObj::SelectNail(NailObj* nail) {
    if (!nail) return false;
    auto it = std::find(nailObjList_.begin(), nailObjList_.end(), nail);
    if (it == nailObjList_.end()) return false;
    nail->ActiveSolotTran(false);
    QuenraLogger::Log("拔掉一个钉子");
    nailObjList_.erase(it);
    CheckRemainNail();
    DealWithIceType();
    return true;
}

// Runs after each successful pull. SelectNail does not shorten iceNailList_, so an ice nail that
// has been pulled is still updated here.
void ItemObj::DealWithIceType() {
    for (NailObj* nail : iceNailList_) nail->UpdateIceType();
}

// Subscribers read the payload by position: the plate, its state, its config row, which may be
// null. state_ must be set before the call because its value is copied in.
void ItemObj::PublishState() {
    std::vector<std::any> payload{this, state_, itemCfg_};
    PubSubManager::instance().Publish(Ev::EventId_Game_ItemObjChangeState, std::move(payload));
}

// Sets the hinge from the marker's place and direction, converted into plate space, and remembers
// the marker's scale so that Update can tell when a refit is due. Both hingeJoint_ and
// tempNailPoint_ must exist.
void ItemObj::FitHinge(bool first) {
    eng::Transform* self = GetTransform();
    // only the first fit finds the hinge point on the nail; a refit after a zoom keeps it there,
    // or a plate that had swung off it while the model scaled would keep that gap for good
    hingeJoint_->SetAutoConfigureConnectedAnchor(first);
    hingeJoint_->SetAnchor(self->InverseTransformPoint(tempNailPoint_->Position()));
    hingeJoint_->SetAxis(glm::normalize(self->InverseTransformDirection(tempNailPoint_->Forward())));
    hingeJoint_->SetAutoConfigureConnectedAnchor(false);
    hingeJoint_->SetMassScale(self->LossyScale().x);
    hingeJoint_->SetConnectedMassScale(tempNailPoint_->LossyScale().x);
    lastTempNailPointScale_ = tempNailPoint_->LossyScale().x;
}

// Goes by the nails left. A plate with three keeps its state after the first pull (two left),
// becomes Connect after the second and Break after the third. Calling it again with one nail left
// does nothing, so no second hinge is built.
void ItemObj::CheckRemainNail() {
    const int left = static_cast<int>(nailObjList_.size());
    if (left >= 2 || (left == 1 && state_ == ItemObjState::Connect)) return;
    if (left == 1) {
        NailObj* last = nailObjList_.front();
        // With the hinge switched off the state still becomes Connect, but the body stays
        // kinematic and the plate does not swing.
        if (hingeJointEnable) {
            eng::Transform* nailT = last->GetTransform();
            // The marker is a child of the plate, so it keeps the nail's spot in plate space and
            // scales with the plate even after the nail itself has been moved to another parent.
            auto* marker = eng::GameObject::Create("TempNailPoint", GetGameObject());
            tempNailPoint_ = marker->GetTransform();
            tempNailPoint_->SetPosition(nailT->Position());
            tempNailPoint_->SetRotation(nailT->Rotation());
            tempNailPoint_->SetLocalScale(nailT->LocalScale());
            hingeJoint_ = GetGameObject()->AddComponent<eng::physics::HingeJoint>();
            hingeJoint_->SetConnectedBody(last->Rig());
            hingeJoint_->SetEnableCollision(false);
            FitHinge(true);
            const auto& info = GlobalConfig::HingeJoint_Info();
            rig_->SetDrag(info.empty() ? 2.5f : info[0]);
            rig_->SetIsKinematic(false);
            rig_->WakeUp();
            if (BalancedOn(*rig_, *hingeJoint_, GetTransform())) {
                // a faint turn about the nail: a plate balanced on top of it tips over, as a real
                // one would, instead of standing there for good in a world without noise
                rig_->SetAngularVelocity(nailT->Forward() * kTipOverSpeed);
            }
            // the last nail stays where it is while the plate swings about it
            nailT->SetParent(GetTransform()->GetParent(), true);
        }
        state_ = ItemObjState::Connect;
        PublishState();
        QuenraLogger::Log("建立连接");
        return;
    }
    // A plate already broken, by BreakItem for instance, is not released or announced a second
    // time.
    if (state_ == ItemObjState::Break) return;
    rig_->SetIsKinematic(false);
    rig_->WakeUp();
    if (hingeJoint_) {
        // The joint has to be gone before the push below, or the plate would still be held to its
        // nail when the force arrives.
        eng::DestroyImmediate(hingeJoint_);
        hingeJoint_ = nullptr;
    }
    state_ = ItemObjState::Break;
    PublishState();
    for (ItemAdd* push : GetGameObject()->GetComponentsInChildren<ItemAdd>()) {
        // the first push the model gives the plate
        push->Init(this);
        push->Play();
        break;
    }
    breakEvent.Invoke();
    QuenraLogger::Log("断开连接");
}

// Breaks the plate whatever nails it has left, without building a hinge or invoking breakEvent.
// IsCanBreak is not consulted here, so the caller has to ask first.
void ItemObj::BreakItem() {
    auto& bus = PubSubManager::instance();
    for (NailObj* nail : nailObjList_) nail->ClearIceState();
    for (NailObj* nail : nailObjList_) {
        bus.Publish(Ev::EventId_Game_DealWithRope, std::vector<std::any>{eng::Weak<NailObj>(nail), false});
    }
    // Ice and ropes are dealt with for all the nails before the first is placed. The list is
    // cleared after these loops because they still walk it.
    for (NailObj* nail : nailObjList_) bus.Publish(Ev::EventId_Game_PlaceNail, eng::Weak<NailObj>(nail));
    nailObjList_.clear();
    for (CollectionObj* collect : GetGameObject()->GetComponentsInChildren<CollectionObj>()) collect->OnClick();
    // The state changes now, so hide and shake events already treat the plate as broken, but it is
    // published 0.1 s later, after the plate has been hidden.
    state_ = ItemObjState::Break;
    hideTween_ = eng::tween::DelayedCall(
        0.1f,
        [this] {
            GetGameObject()->SetActive(false);
            PublishState();
        },
        false, this);
    Utils::PlayAudio("PropQiaosui");
}

bool ItemObj::IsCanBreak() const {
    // conveyor belts carry their items along a path and cannot be hammered
    return !isConveyor;
}

// Returns the first n normal nails in list order, or all of them when n is zero or negative. The
// result is shorter when there are not enough.
std::vector<NailObj*> ItemObj::GetNormalNailObjs(int n) const {
    std::vector<NailObj*> out;
    for (NailObj* nail : nailObjList_) {
        if (nail->nailType != NailType::Normal) continue;
        out.push_back(nail);
        if (n > 0 && static_cast<int>(out.size()) >= n) break;
    }
    return out;
}

namespace {
// One turning state for all plates, reached through the static accessors below; setting it once
// affects every broken plate's FixedUpdate.
struct Turning {
    bool startRotate = false;
    float rotateDelta = 0.0f;
    eng::Transform* model = nullptr;
};
Turning& T() {
    static eng::Lazy<Turning> turning;
    return turning.Get();
}
glm::vec3 Direction(const glm::vec3& v) {
    float len = glm::length(v);
    return len < 0.00001f ? glm::vec3(0.0f) : v / len;
}
}  // namespace

bool& ItemObj::StartRotate() { return T().startRotate; }
float& ItemObj::RotateDelta() { return T().rotateDelta; }
eng::Transform*& ItemObj::TurningModel() { return T().model; }

void ItemObj::FixedUpdate() {
    // the turning push: a falling plate is swept along with the turn of the model
    eng::Transform* model = TurningModel();
    if (!StartRotate() || RotateDelta() == 0.0f || state_ != ItemObjState::Break || !model || !enableRotateForce ||
        !rig_) {
        return;
    }
    const auto& info = GlobalConfig::Rotate_Info();
    const float k1 = info.size() > 1 ? info[1] : 1.0f;
    const float k2 = info.size() > 2 ? info[2] : 2.0f;
    const float s = GlobalConfig::Level_RotateStrength();
    const glm::vec3 p = GetTransform()->Position();
    glm::vec3 c = model->Position();
    // Level with the plate, so the push has no vertical part and leaves the fall to gravity.
    c.y = p.y;
    const glm::vec3 inward = Direction(c - p);
    // about world up by -90 degrees for a positive turn, +90 otherwise (y up, left-handed)
    const glm::vec3 tangent = RotateDelta() > 0 ? glm::vec3(-inward.z, 0.0f, inward.x) : glm::vec3(inward.z, 0.0f, -inward.x);
    // p - c keeps its length, so the outward share grows with the distance from the centre. With
    // the default factors, a plate 1 unit out along x and a positive turn give (1, 0, -2),
    // normalized to about (0.45, 0, -0.89). At strength 1 and a delta of 5 the force is 0.5 long.
    // A plate exactly on the centre line gets no push.
    const glm::vec3 dir = Direction(k2 * tangent + k1 * (p - c));
    rig_->AddForce(dir * s * std::fabs(RotateDelta()) * 0.1f);
}

void ItemObj::Update() {
    if (state_ == ItemObjState::Connect && tempNailPoint_ && hingeJoint_) {
        // Measured against the scale at the last fit and not the last frame, so a slow zoom adds
        // up until it passes 0.01 and triggers a refit.
        if (std::fabs(tempNailPoint_->LossyScale().x - lastTempNailPointScale_) > 0.01f) FitHinge(false);
    }
    if (state_ == ItemObjState::Break) {
        glm::vec3 p = GetTransform()->Position();
        // Passing the limit on a single axis is enough. Hiding the plate also runs OnDisable,
        // which takes it off the event bus.
        if (std::fabs(p.x) > kHideBeyond || std::fabs(p.y) > kHideBeyond || std::fabs(p.z) > kHideBeyond) {
            GetGameObject()->SetActive(false);
        }
    }
}

}  // namespace Orvane
