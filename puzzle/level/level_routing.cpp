// The level driver's routing: which nail may go, where it flies, ropes and plates as they change.

#include "puzzle/level/level_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "engine/loop/time.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "puzzle/level/level_manager_state.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;
using level_detail::TrackSinceStamp;

bool LevelManager::IsCanSelectNail(NailObj* nailObj) {
    if (!nailObj->CheckIsCanSelect()) return false;
    auto [rope, others] = CheckIsInRope(nailObj);
    if (!rope || others.empty()) return true;
    for (NailObj* other : others) {
        if (other->RaySphere(true)) return false;
    }
    return true;
}

std::pair<eng::rope::Rope*, std::vector<NailObj*>> LevelManager::CheckIsInRope(NailObj* nailObj) {
    for (auto& [rope, nails] : ropesDir_) {
        if (!rope->IsAlive() || !rope->GetGameObject()->ActiveInHierarchy()) continue;
        if (std::find(nails.begin(), nails.end(), nailObj) == nails.end()) continue;
        std::vector<NailObj*> others;
        for (NailObj* n : nails) {
            if (n && n != nailObj) others.push_back(n);
        }
        return {rope, std::move(others)};
    }
    return {nullptr, {}};
}

void LevelManager::OnDealWithRope(const std::any& param) { DealWithRope(param); }

// A nail message names its nail by a weak handle: one whose nail went with a level left (or
// any other way) is dropped.
void LevelManager::DealWithRope(const std::any& obj) {
    const auto* args = std::any_cast<std::vector<std::any>>(&obj);
    if (!args || args->size() < 2) return;
    const auto* handle = std::any_cast<eng::Weak<NailObj>>(&(*args)[0]);
    const bool* release = std::any_cast<bool>(&(*args)[1]);
    NailObj* nail = handle ? handle->Get() : nullptr;
    if (!nail || !release) return;
    auto [rope, others] = CheckIsInRope(nail);
    if (!rope) return;
    rope->GetGameObject()->SetActive(false);
    if (!*release) return;
    // a partner that already left with another chain keeps its place: routing it again
    // would reserve a second slot for it and leave its first one for ever
    for (NailObj* other : others) {
        if (other->State() == NailObjState::None) SelectNail(other, false, false);
    }
}

void LevelManager::ItemObjSelectNail(NailObj* nail) {
    for (ItemObj* item : itemObjs_) {
        if (item->SelectNail(nail)) return;
    }
}

void LevelManager::SelectNail(NailObj* nailObj, bool isPlace, bool isUser) {
    if (!nailObj || !nailObj->IsAlive()) return;
    if (isUser) {
        Utils::PlayAudio("DingziClick01");
        if (!IsCanSelectNail(nailObj)) return;
        TrackSinceStamp("Time_click", GlobalConfig::LastLoadingTime_TouchNail());
    }
    tempMatchObjList_.clear();
    for (int i = 0; i < kBoxPositions; ++i) {
        if (IsLiveBox(i)) tempMatchObjList_.push_back(matchObjs_[static_cast<std::size_t>(i)]);
    }
    // fullest first; equal counts keep left to right (an insertion sort of four boxes is stable
    // and, unlike std::stable_sort, takes no buffer from the heap)
    auto& boxes = tempMatchObjList_;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        for (std::size_t j = i; j > 0 && boxes[j]->NailNum() > boxes[j - 1]->NailNum(); --j) {
            std::swap(boxes[j], boxes[j - 1]);
        }
    }
    auto& bus = PubSubManager::instance();
    const int generation = loadGeneration_;
    // a chain can pull a nail off a plate still locked, whose nails are hidden: it shows as it leaves
    auto show = [nailObj] { nailObj->GetGameObject()->SetActive(true); };
    MatchResult result;
    for (MatchObj* box : tempMatchObjList_) {
        if (!box->AddNail(nailObj, result)) continue;
        nailObj->SetState(NailObjState::InMatch);
        show();
        ItemObjSelectNail(nailObj);
        bus.Publish(Ev::EventId_Game_SelectNail, eng::Weak<NailObj>(nailObj));
        nailObj->PlayMove(result.TargetTran, [this, box, generation] {
            if (generation != loadGeneration_) return;
            CheckMatchObj(box);
            CheckFail();
            Utils::PlayAudio("DingziBox");
        });
        return;
    }
    if (isPlace) {
        nailObj->SetState(NailObjState::InHide);
        show();
        bus.Publish(Ev::EventId_Game_SelectNail, eng::Weak<NailObj>(nailObj));
        // its landing runs the loss test too: one skipped while it flew would never run again
        nailObj->PlayMove(hidePlace, [this, generation] {
            if (generation == loadGeneration_) CheckFail();
        });
        hidePlaceNailObjs_.push_back(nailObj);
        QuenraLogger::LogWarning(fmt::format("进入隐藏栏：{0}", static_cast<int>(nailObj->ColorType)));
        return;
    }
    if (!spareObj || spareObj->IsFull() || !spareObj->AddNail(nailObj, result)) return;
    nailObj->SetState(NailObjState::InSpare);
    show();
    ItemObjSelectNail(nailObj);
    bus.Publish(Ev::EventId_Game_SelectNail, eng::Weak<NailObj>(nailObj));
    nailObj->PlayMove(result.TargetTran, [this, generation] {
        if (generation != loadGeneration_) return;
        CheckFail();
        Utils::PlayAudio("DingziBar");
    });
}

// The bus hands a message over on the next frame. One about a plate that was sent before a
// load or an exit names an object of the level left (destroyed with it, its address perhaps
// already reused by the next level): it is dropped unread. Nothing of a new
// level sends these before its game page has opened, two frames after the load at the least.
bool LevelManager::IsFromLevelLeft() const {
    if (eng::Time::FrameCount() > leftFrame_ + 1) return false;
    QuenraLogger::LogWarning(TAG, "离开关卡前的消息，不处理");
    return true;
}

void LevelManager::OnPlaceNail(const std::any& param) {
    if (const auto* nail = std::any_cast<eng::Weak<NailObj>>(&param); nail && *nail) {
        SelectNail(nail->Get(), true, false);
    }
}

void LevelManager::OnSelectNailMsg(const std::any& param) {
    if (const auto* nail = std::any_cast<eng::Weak<NailObj>>(&param); nail && *nail) {
        colorNailDid_.TryRemoveNailObj(nail->Get());
    }
}

void LevelManager::OnItemObjChangeState(const std::any& param) {
    if (IsFromLevelLeft()) return;
    const auto* args = std::any_cast<std::vector<std::any>>(&param);
    if (!args || args->size() < 3) return;
    const auto* state = std::any_cast<ItemObjState>(&(*args)[1]);
    const auto* row = std::any_cast<const GameConfig::Game_Level_ItemCfg*>(&(*args)[2]);
    if (!state || *state != ItemObjState::Break || !row || !*row) return;
    const int id = (*row)->id;
    if (unlockItemObjDic_.count(id)) {
        QuenraLogger::LogWarning(fmt::format("解锁相同id了！！！ {0}", id));
    } else {
        unlockItemObjDic_[id] = true;
    }
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_Game_ItemObjUnlock, unlockItemObjDic_);
    auto& layers = LevelGlobal::ScaleSettingList();
    for (auto& layer : layers) {
        auto it = std::find(layer.settingList.begin(), layer.settingList.end(), id);
        if (it == layer.settingList.end()) continue;
        layer.settingList.erase(it);
        if (!layer.settingList.empty() || layer.defaultScale <= 0.0f) return;
        if (LevelObj()) {
            isPlayScale_ = true;
            eng::tween::Scale(levelObj_->GetTransform(), glm::vec3(layer.defaultScale), 1.0f)
                .OnComplete([this] { isPlayScale_ = false; });
        }
        modelScale_ = layer.defaultScale;
        const int generation = loadGeneration_;
        eng::tween::DelayedCall(
            0.1f,
            [this, generation] {
                if (generation != loadGeneration_) return;
                PubSubManager::instance().Publish(Ev::EventId_Game_ItemObjHide);
                if (!cacheParent) return;
                for (int i = 0; i < cacheParent->ChildCount(); ++i) {
                    cacheParent->GetChild(i)->GetGameObject()->SetActive(false);
                }
            },
            true, this);
        bus.Publish(Ev::EventId_Game_UpdateLayerItem);
        return;
    }
}

void LevelManager::OnUIStageComplete() {
    userTouchTimer_ = 0.0f;
    isStageComplete_ = true;
    isAutoRotate_ = PlayerLevel() > 1;
}

}  // namespace Orvane
