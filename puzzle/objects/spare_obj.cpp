/*
 * Keeps the row of spare slots: which nail holds which slot, how many slots are open and where
 * they stand. The nail array has one entry for each open slot, null when free, and the count
 * beside it must change with every entry set or cleared, since the full and remaining checks
 * compare the two. Init has to run first, as it sizes that array. Changes to the nail count are
 * published as an event, while opening a slot is not.
 */
#include "puzzle/objects/spare_obj.h"

#include <algorithm>

#include "data/config/global_config.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

void SpareObj::Init() {
    num_ = 0;
    curSlotNum_ = GlobalConfig::DefaultSpareSlotNum();
    // The limit is also held to the slots the model really has, so an open index can always be
    // looked up in slotTrans.
    maxSlotNum_ = std::min<int>(GlobalConfig::MaxSpareSlotNum(), static_cast<int>(slotTrans.size()));
    curSlotNum_ = std::min(curSlotNum_, maxSlotNum_);
    nailObjs_.assign(static_cast<std::size_t>(curSlotNum_), nullptr);
    isInit_ = true;
    Layout(true);
    if (effectObj) effectObj->GetGameObject()->SetActive(false);
}

void SpareObj::Layout(bool showLast) {
    for (int i = 0; i < static_cast<int>(slotTrans.size()); ++i) {
        eng::Transform* slot = slotTrans[static_cast<std::size_t>(i)];
        bool open = i < curSlotNum_;
        if (open) {
            glm::vec3 p = slot->LocalPosition();
            // Centres the open slots around x 0: three slots 1.25 apart stand at -1.25, 0 and
            // 1.25. Closed slots keep their old place until they open.
            p.x = slotDuration * (static_cast<float>(i) - static_cast<float>(curSlotNum_ - 1) / 2.0f);
            slot->SetLocalPosition(p);
        }
        slot->GetGameObject()->SetActive(open && (showLast || i != curSlotNum_ - 1));
    }
}

void SpareObj::Announce() {
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_SphareObjNumChanged);
}

// Takes the first free slot, so a gap left by a removed nail is filled before slots further on.
// The nail is only recorded; moving it to the slot in the result is up to the caller. A full row
// returns false with an empty result.
bool SpareObj::AddNail(NailObj* nail, MatchResult& result) {
    result = {};
    for (std::size_t i = 0; i < nailObjs_.size(); ++i) {
        if (nailObjs_[i] != nullptr) continue;
        nailObjs_[i] = nail;
        num_ += 1;
        result = {true, slotTrans[i]};
        Announce();
        return true;
    }
    return false;
}

void SpareObj::RemoveNail(NailObj* nail) {
    for (auto& entry : nailObjs_) {
        // A null nail would otherwise match a free slot and lower the count.
        if (entry != nail || nail == nullptr) continue;
        entry = nullptr;
        num_ -= 1;
        Announce();
        return;
    }
}

const std::vector<NailObj*>* SpareObj::GetNailObjs() {
    if (!isInit_) return nullptr;
    nailList_.clear();
    for (NailObj* nail : nailObjs_) {
        if (nail) nailList_.push_back(nail);
    }
    return &nailList_;
}

void SpareObj::ClearObj() {
    for (eng::Transform* slot : slotTrans) {
        // Goes backwards because each child is destroyed at once, which shifts the ones after it.
        for (int i = slot->ChildCount() - 1; i >= 0; --i) eng::DestroyImmediate(slot->GetChild(i)->GetGameObject());
    }
    // the nails are gone: the row must not keep counting them, or the next set-up weighs them
    std::fill(nailObjs_.begin(), nailObjs_.end(), nullptr);
    nailList_.clear();
    if (num_ != 0) {
        num_ = 0;
        Announce();
    }
}

void SpareObj::AddSlot() {
    if (curSlotNum_ + 1 > maxSlotNum_) {
        Quenra::Utils::QuenraLogger::LogWarning("空槽添加超过最大限制！");
        return;
    }
    curSlotNum_ += 1;
    std::vector<NailObj*> grown(static_cast<std::size_t>(curSlotNum_), nullptr);
    std::copy(nailObjs_.begin(), nailObjs_.end(), grown.begin());
    nailObjs_ = std::move(grown);
    // Recentres the row with the new slot still hidden; it appears 0.3 seconds later, under the
    // light. It already counts as free in the meantime.
    Layout(false);
    Utils::PlayAudio("PropKong");
    eng::Transform* fresh = slotTrans[static_cast<std::size_t>(curSlotNum_ - 1)];
    if (effectObj) {
        effectObj->SetPosition(fresh->Position());
        // The light plays on being shown, so it is switched off first to start afresh even if it
        // is still on.
        effectObj->GetGameObject()->SetActive(false);
        effectObj->GetGameObject()->SetActive(true);
        eng::Transform* effect = effectObj;
        eng::tween::DelayedCall(
            0.8f, [effect] { effect->GetGameObject()->SetActive(false); }, false, effect->GetGameObject());
    }
    eng::tween::DelayedCall(
        0.3f, [fresh] { fresh->GetGameObject()->SetActive(true); }, false, fresh->GetGameObject());
}

}  // namespace Orvane
