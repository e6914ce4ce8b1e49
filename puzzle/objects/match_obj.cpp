/*
 * Lays out a colour box with three slots and a lid, dresses it in its colour's sprites, hands its
 * slots to nails and plays its closing. Build makes the hierarchy; Init then ties the slot data to
 * the slot transforms by index and asks for the atlas, whose arrival runs RefreshUI. AddNail
 * writes a nail into a slot before it has landed, so the queries count reserved slots, and
 * IsNailMoveing tells whether one of those nails is still on its way. PlayDestroy raises the
 * level's count at once but removes the box only when its sequence completes.
 */
#include "puzzle/objects/match_obj.h"

#include <fmt/format.h>

#include "engine/core/weak.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

namespace {

// the lid waits this high above the box until the box closes
constexpr float kLidUp = 6.0f;
// A landed nail has scale 0.5 under its slot, so it shows at 0.5 * 1.4 = 0.7 of the box's own
// scale.
constexpr float kSlotScale = 1.4f;

eng::render::SpriteRenderer* SpriteChild(const std::string& name, eng::GameObject* parent, glm::vec3 at, int order) {
    auto* go = eng::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    auto* r = go->AddComponent<eng::render::SpriteRenderer>();
    r->SetSortingOrder(order);
    return r;
}

// Gives null for a slot without that child. Init stores the null as well, which keeps the sprite
// lists on the same indexes as the slots.
eng::render::SpriteRenderer* ChildSprite(eng::Transform* slot, const char* name) {
    eng::Transform* t = slot->Find(name);
    return t ? t->GetGameObject()->GetComponent<eng::render::SpriteRenderer>() : nullptr;
}

void SetSprite(eng::render::SpriteRenderer* r, const std::string& name) {
    if (r) r->SetSpriteName("Box/" + name);
}

}  // namespace

// The child names given here are the ones Init looks up, so the two must change together. The
// parent must not be null.
MatchObj* MatchObj::Build(eng::Transform* parent) {
    auto* box = eng::GameObject::CreateInactive("MatchObj", parent->GetGameObject());
    auto* match = box->AddComponent<MatchObj>();
    // the slots stand in front of the body, the nails in them in front of the holes, the lid before all
    match->bgSprite = SpriteChild("Bg", box, {0.0f, 0.05f, 0.0f}, 0);
    for (int i = 0; i < 3; ++i) {
        auto* slot = eng::GameObject::Create(i == 0 ? "Slot" : fmt::format("Slot ({0})", i), box);
        // Subtracting 1 centres the row on the box: x is -0.8, 0 and 0.8 for i = 0, 1 and 2.
        slot->GetTransform()->SetLocalPosition({0.8f * static_cast<float>(i - 1), 0.0f, -0.05f});
        // a nail lands at half its size: a wider slot shows it the size of the hole
        slot->GetTransform()->SetLocalScale(glm::vec3(kSlotScale));
        SpriteChild("hole_01", slot, glm::vec3(0.0f), 1);
        SpriteChild("hole_shape", slot, {0.0f, 0.0f, -0.01f}, 2)->GetGameObject()->SetActive(false);
        match->slotTrans.push_back(slot->GetTransform());
    }
    match->bgBlockSprite = SpriteChild("Lid", box, {0.0f, kLidUp, -0.4f}, 5);
    match->bgBlockSprite->GetGameObject()->SetActive(false);
    return match;
}

// The number comes from the enum's value, so renumbering MatchColorType changes which sprites are
// asked for.
std::string MatchObj::SpriteName(const char* prefix, MatchColorType colorType) {
    return fmt::format("{0}{1:02}", prefix, static_cast<int>(colorType));
}

// The closing sequence's callbacks hold a plain this pointer, so it must not run on after the box.
void MatchObj::OnDisable() {
    seq_.Kill();
    if (bgBlockSprite) eng::tween::Kill(bgBlockSprite->GetTransform());
    eng::tween::Kill(GetTransform());
}

// Entry i of the list belongs to slotTrans[i], left to right. The sprite lists are cleared first,
// so a second Init replaces them instead of appending.
void MatchObj::Init(MatchColorType colorType, std::vector<MatchSoltInfo> slotInfoList) {
    colorType_ = colorType;
    slotInfoList_ = std::move(slotInfoList);
    slotSpriteList_.clear();
    slotShapeSpriteList_.clear();
    for (std::size_t i = 0; i < slotTrans.size() && i < slotInfoList_.size(); ++i) {
        if (eng::Transform* shape = slotTrans[i]->Find("hole_shape")) shape->GetGameObject()->SetActive(false);
        slotSpriteList_.push_back(ChildSprite(slotTrans[i], "hole_01"));
        slotShapeSpriteList_.push_back(ChildSprite(slotTrans[i], "hole_shape"));
        slotInfoList_[i].tran = slotTrans[i];
    }
    // The atlas may arrive after the box is gone; the weak handle then gives null and the callback
    // does nothing.
    eng::Weak<MatchObj> self(this);
    ResLoader::LoadSpriteAtlasBox([self](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
        MatchObj* box = self.Get();
        if (!box || !atlas) return;
        box->spriteAtlas_ = std::move(atlas);
        box->RefreshUI();
    });
    isDestroy_ = false;
}

void MatchObj::RefreshUI() {
    if (!spriteAtlas_) return;
    SetSprite(bgSprite, SpriteName("box_", colorType_));
    for (std::size_t i = 0; i < slotSpriteList_.size() && i < slotInfoList_.size(); ++i) {
        SetSprite(slotSpriteList_[i], "hole_01");
        eng::render::SpriteRenderer* shape = slotShapeSpriteList_[i];
        if (!shape) continue;
        const bool common = slotInfoList_[i].shapeType == MatchShapeType::Common;
        shape->GetGameObject()->SetActive(!common);
        if (!common) SetSprite(shape, SpriteName("box_star_", colorType_));
    }
    if (bgBlockSprite) {
        SetSprite(bgBlockSprite, SpriteName("BoxLid_", colorType_));
        // The lid goes back to hidden and raised, the state from which PlayDestroy drops it.
        bgBlockSprite->GetGameObject()->SetActive(false);
        bgBlockSprite->GetTransform()->SetLocalPosition(
            {bgBlockSprite->GetTransform()->LocalPosition().x, kLidUp, bgBlockSprite->GetTransform()->LocalPosition().z});
    }
}

// Takes the first free slot from the left with the nail's shape. With Common, Star, Common and the
// first one taken, a Common nail gets the third. The result is reset before any test, so a refusal
// never leaves an earlier target in it.
bool MatchObj::AddNail(NailObj* nail, MatchResult& result) {
    result = {};
    if (!nail || nail->ColorType != colorType_) return false;
    for (auto& slot : slotInfoList_) {
        if (slot.currentNailObj == nullptr && slot.shapeType == nail->ShapeType) {
            slot.currentNailObj = nail;
            result = {true, slot.tran};
            return true;
        }
    }
    return false;
}

// Applies the same colour and shape test as AddNail but reserves nothing, so the answer holds only
// until another nail is added.
bool MatchObj::IsMatch(MatchColorType colorType, MatchShapeType shapeType) const {
    if (colorType != colorType_) return false;
    for (const auto& slot : slotInfoList_) {
        if (slot.currentNailObj == nullptr && slot.shapeType == shapeType) return true;
    }
    return false;
}

// A reserved slot counts as filled, so this can be true while the last nail is still flying;
// IsNailMoveing covers that gap. A box without slot data also counts as full.
bool MatchObj::IsFull() const {
    for (const auto& slot : slotInfoList_) {
        if (slot.currentNailObj == nullptr) return false;
    }
    return true;
}

bool MatchObj::IsNailMoveing() const {
    for (const auto& slot : slotInfoList_) {
        if (slot.currentNailObj && slot.currentNailObj->IsMoving()) return true;
    }
    return false;
}

int MatchObj::NailNum() const {
    int n = 0;
    for (const auto& slot : slotInfoList_) n += slot.currentNailObj ? 1 : 0;
    return n;
}

// The lid falls from 0 to 0.3 s, the box is squashed to 0.7 of its height by 0.45 s, then it
// regains its height by 0.75 s while rising until 0.95 s.
void MatchObj::PlayDestroy(std::function<void()> cb) {
    isDestroy_ = true;
    Utils::PlayAudio("BoxClose");
    eng::Transform* t = GetTransform();
    if (bgBlockSprite) {
        eng::Transform* lid = bgBlockSprite->GetTransform();
        eng::tween::Kill(lid);
        lid->SetLocalPosition({lid->LocalPosition().x, kLidUp, lid->LocalPosition().z});
        lid->GetGameObject()->SetActive(true);
        eng::tween::LocalMoveY(lid, 0.0f, 0.3f);
    }
    seq_ = eng::tween::CreateSequence();
    seq_.Insert(0.3f, eng::tween::ScaleY(t, 0.7f, 0.15f))
        .Insert(0.45f, eng::tween::ScaleY(t, 1.0f, 0.3f))
        .Insert(0.45f, eng::tween::LocalMoveY(t, 6.0f, 0.5f)
                           .SetEase(eng::Ease::OutBack)
                           .OnStart([this, cb = std::move(cb)] {
                               // Runs as the rise starts, at 0.45 s, which has to agree with
                               // kCloseSeconds; the end at 0.95 s likewise agrees with
                               // kGoneSeconds.
                               if (cb) cb();
                               QuenraLogger::LogWarning(fmt::format("消除盒子:{0}", static_cast<int>(colorType_)));
                               Utils::PlayAudio("CollectProgress");
                           }))
        .SetTarget(this)
        .OnComplete([this] {
            eng::Destroy(GetGameObject());
            PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_MatchObjDestroy);
        });
    // The count goes up before the event is published, so a listener that reads it gets the new
    // value. Neither waits for the animation.
    LevelGlobal::AddCurrentMatchObjNum();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UpdateMatchObjNum);
    QuenraLogger::LogWarning(fmt::format("当前消除盒子 {0}   {1} / {2}", GetGameObject()->Name(),
                                         LevelGlobal::CurrentMatchObjNum(), LevelGlobal::MaxMatchObjNum()));
}

}  // namespace Orvane
