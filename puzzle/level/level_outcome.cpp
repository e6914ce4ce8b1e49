// The level driver's outcome: the loss and win checks, props and revive.

#include "puzzle/level/level_manager.h"

#include <algorithm>

#include "data/config/level_rows.h"
#include "engine/scene/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/utils.h"
#include "puzzle/level/level_manager_state.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/objects/win_stage.h"

namespace Orvane {

using Ev = GameGlobalEventConfig;
using level_detail::S;

// Leaving the level drops a pending re-check, but never the screen block it holds.
void LevelManager::DropLossReCheck() {
    if (!failTween_.IsActive()) return;
    failTween_.Kill();
    PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
}

void LevelManager::CheckFail() {
    // a clear already paid for empties the row: its landing must not be judged a loss first
    if (isComplete_ || clearPending_ || IsNailMoving() || !spareObj || !spareObj->IsFull()) return;
    isComplete_ = true;
    ReviveType kind = ReviveType::ClearNail;
    for (bool open : matchObjUnlocks_) {
        if (!open) kind = ReviveType::UnlockMatchObj;
    }
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_ScreenBlock);
    const int generation = loadGeneration_;
    failTween_ = eng::tween::DelayedCall(
        kLossRecheckSeconds,
        [this, kind, generation] {
            auto& b = PubSubManager::instance();
            b.Publish(Ev::EventId_ScreenUnblock);
            if (generation != loadGeneration_) return;
            UpdateSpareObj();
            if (spareObj->IsFull()) {
                b.Publish(Ev::EventId_Game_LevelRevive, std::vector<std::any>{kind, FailType::Fail});
            } else {
                isComplete_ = false;
            }
        },
        true, this);
}

void LevelManager::CheckWin() {
    if (isComplete_ || IsNailMoving() || curMatchObjNum_ > 0 || !matchColorTypeList_->empty()) return;
    for (int i = 0; i < kBoxPositions; ++i) {
        MatchObj* box = matchObjs_[static_cast<std::size_t>(i)];
        if (box && box->IsAlive()) return;
    }
    isComplete_ = true;
    auto* stage = GetGameObject()->GetComponentInChildren<WinStage>();
    if (!stage) {
        SendWinEvent();
        return;
    }
    // leaving the level (exit, restart, next) moves the generation on: the stage's
    // win must not be booked over the lobby or the restarted level
    const int generation = loadGeneration_;
    stage->PlayEnd([this, generation] {
        if (generation == loadGeneration_) SendWinEvent();
    });
}

void LevelManager::SendWinEvent() {
    auto& bus = PubSubManager::instance();
    switch (S().levelType) {
        case LevelType::Normal: bus.Publish(Ev::EventId_Game_LevelWin); break;
        case LevelType::Build: bus.Publish(Ev::EventId_Game_BuildLevelWin); break;
        case LevelType::Easter: bus.Publish(Ev::EventId_Game_EasterLevelWin); break;
    }
    bus.Publish(Ev::EventId_Game_UpdateLayerItem);
}

// ---- props and revive ----

void LevelManager::UsePropAddSpareSlot() {
    if (spareObj) spareObj->AddSlot();
}

void LevelManager::ClearSpareRow() {
    const auto* held = spareObj ? spareObj->GetNailObjs() : nullptr;
    if (!held || held->empty()) return;
    std::vector<NailObj*> nails = *held;
    for (NailObj* nail : nails) {
        if (nail->State() == NailObjState::InSpare) spareObj->RemoveNail(nail);
        SelectNail(nail, true, false);
    }
    Utils::PlayAudio("PropClean");
}

void LevelManager::UsePropClearNail() {
    // a nail still flying into the row cannot take a new target: clear once none flies
    if (IsNailMoving()) {
        clearPending_ = true;
        AddFrameAction([this] { UsePropClearNail(); });
        return;
    }
    clearPending_ = false;
    ClearSpareRow();
}

void LevelManager::OnLevelRevived(const std::any& param) {
    if (const auto* kind = std::any_cast<ReviveType>(&param)) LevelRevived(*kind);
}

void LevelManager::LevelRevived(ReviveType reviveType) {
    if (reviveType == ReviveType::ClearNail) {
        UsePropClearNail();
    } else if (reviveType == ReviveType::UnlockMatchObj) {
        int locked = -1;
        for (int i = 0; i < kBoxPositions && locked < 0; ++i) {
            if (!matchObjUnlocks_[static_cast<std::size_t>(i)]) locked = i;
        }
        const auto* held = spareObj ? spareObj->GetNailObjs() : nullptr;
        auto& list = *matchColorTypeList_;
        if (locked >= 0 && held && !held->empty() && !list.empty()) {
            MatchColorType c = held->back()->ColorType;
            auto it = std::find(list.begin(), list.end(), c);
            if (list.front() != c && it != list.end()) std::iter_swap(list.begin(), it);
            // the driver opens the position itself: a page without a lock overlay must not leave a
            // paid revive undone; the overlays hear both and only show it
            PubSubManager::instance().Publish(Ev::EventId_Game_ReviveSetMatchObjUnlock, locked);
            PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjUnlock, locked);
        }
    }
    isComplete_ = false;
    ResetRotate();
}

bool LevelManager::IsSpareObjMaxSlot() const { return spareObj && spareObj->IsMaxSlot(); }
int LevelManager::GetSpareObjRemain() const { return spareObj ? spareObj->RemainNum() : 0; }
int LevelManager::GetSpareObjNum() const { return spareObj ? spareObj->Num() : 0; }

}  // namespace Orvane
