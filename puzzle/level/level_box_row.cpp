// The level driver's box row and spare row: which boxes stand, their colours, the spare places.

#include "puzzle/level/level_manager.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "data/config/level_rows.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

namespace {

// One-based place of the colour in the list, or 0 when it is absent: in {4, 6}, colour 6 gives 2.
// Only the log in UpdateMatchObj uses it.
int ColorPosition(const std::vector<MatchColorType>& list, MatchColorType c) {
    auto it = std::find(list.begin(), list.end(), c);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

}  // namespace

// ---- box row ----

MatchObj* LevelManager::MakeBox(eng::Transform* parent) {
    MatchObj* match = MatchObj::Build(parent);
    match->GetGameObject()->SetActive(true);
    return match;
}

// A box that has started closing no longer counts, though its object may still exist. The index is
// not checked and must be below kBoxPositions.
bool LevelManager::IsLiveBox(int i) const {
    MatchObj* box = matchObjs_[static_cast<std::size_t>(i)];
    return box && box->IsAlive() && !box->IsDestroy();
}

// Sets the row up afresh for a level: old boxes go, the locked positions are announced, the colour
// queue is refilled from the level's list, and the open positions get their first boxes.
void LevelManager::InitMatchObj() {
    // Positions 0 and 1 start open; 2 and 3 stay empty until OnSetMatchObjUnlock opens them.
    matchObjUnlocks_ = {true, true, false, false};
    for (auto& box : matchObjs_) {
        if (box && box->IsAlive()) eng::DestroyImmediate(box->GetGameObject());
        box = nullptr;
    }
    for (int i = 0; i < kBoxPositions; ++i) {
        if (matchObjUnlocks_[static_cast<std::size_t>(i)]) continue;
        std::vector<std::any> payload{i, matchObjPoints[static_cast<std::size_t>(i)]->Position()};
        PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjLock, std::move(payload));
    }
    *matchColorTypeList_ = *matchColorList_;
    // The queue is a copy because UpdateMatchObj eats it up, while matchColorList_ must stay whole
    // for use as the reference here.
    if (levelCfg_->match_colors_rd.size() < 2) {
        // regular mode: the palette stays the level's colour reference
        LevelGlobal::InitLevel(levelCfg_->id, matchColorList_, palette_);
    }
    curMatchColorTypeNum_ = 0;
    // Both start at the number of boxes the level will build. curMatchObjNum_ falls as boxes
    // vanish, while curMatchColorTypeNum_ climbs from 0 as they are built.
    maxMatchColorTypeNum_ = curMatchObjNum_ = static_cast<int>(matchColorTypeList_->size());
    QuenraLogger::LogWarning(TAG, fmt::format("最大颜色队列：{0}", maxMatchColorTypeNum_));
    UpdateMatchObj(false, true);
}

// Gives each open, empty position a box while colours last. With two open positions and the queue
// {1, 2, 3} taken in order, boxes 1 and 2 stand and {3} waits. leftToRigth slides the boxes in;
// otherwise they appear in place.
void LevelManager::UpdateMatchObj(bool leftToRigth, bool isUseWeigh) {
    for (int i = 0; i < kBoxPositions; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        MatchObj* standing = matchObjs_[ui];
        if (!matchObjUnlocks_[ui] || (standing && standing->IsAlive()) || matchColorTypeList_->empty()) continue;
        MatchColorType color;
        auto& list = *matchColorTypeList_;
        // The caller only permits weighting; the level must ask for it too, or the front of the
        // queue is taken.
        if (isUseWeigh && levelCfg_->isUseweight == 1) {
            color = MatchColorByWeighCfg(true);
            // The find cannot miss, as MatchColorByWeighCfg returns a colour from this list. One
            // entry goes, so further boxes of the same colour stay queued.
            list.erase(std::find(list.begin(), list.end(), color));
            QuenraLogger::Log(fmt::format("还有{0}个", list.size()));
        } else {
            color = list.front();
            list.erase(list.begin());
        }
        MatchObj* box = MakeBox(matchObjPoints[ui]);
        std::vector<MatchSoltInfo> slots;
        for (int k = 0; k < 3; ++k) slots.emplace_back(LevelGlobal::DequeueMatchSlot(color));
        box->Init(color, std::move(slots));
        matchObjs_[ui] = box;
        eng::Transform* bt = box->GetTransform();
        if (leftToRigth) {
            // Start offsets are -10, -13, -16 and -19 for positions 0 to 3, relative to each box's
            // own point, so the slide ends at zero.
            bt->SetLocalPosition({-3.0f * static_cast<float>(i) - 10.0f, 0.0f, -1.0f});
            const int generation = loadGeneration_;
            eng::tween::LocalMove(bt, glm::vec3(0.0f), 0.3f).SetTarget(box).OnComplete([this, generation] {
                if (generation != loadGeneration_) return;
                // Queued rather than run here, so that DeferredTick holds them back while nails
                // fly. The order lets spare nails claim the new box's places before hidden ones.
                AddFrameAction([this] { UpdateSpareObj(); });
                AddFrameAction([this] { UpdateHidePlace(); });
            });
        } else {
            bt->SetLocalPosition(glm::vec3(0.0f));
        }
        curMatchColorTypeNum_ += 1;
        QuenraLogger::LogWarning(TAG, fmt::format("生成一个盒子，颜色:{0} 颜色序号:{1} 第：{2}个", static_cast<int>(color),
                                                  ColorPosition(LevelGlobal::MatchColorTypeList(), color),
                                                  curMatchColorTypeNum_));
    }
}

// Scores each colour and returns the heaviest that is still queued. Weight 0 is the base, 1 counts
// per nail ready to go, 2 per covered nail, 3 once when three are ready. With {10, 20, 5, 100},
// three clickable nails give 10 + 60 + 100 = 170; two clickable and one covered give 10 + 40 + 5 =
// 55.
MatchColorType LevelManager::MatchColorByWeighCfg(bool isBiggest) {
    (void)isBiggest;
    const auto& w = levelCfg_->box_weights;
    // A short weight list is allowed: missing entries count as 0.
    auto weight = [&w](std::size_t i) { return i < w.size() ? w[i] : 0; };
    const std::vector<NailObj*> noNails;
    const std::vector<NailObj*>* spare = spareObj ? spareObj->GetNailObjs() : nullptr;
    const std::vector<NailObj*>& S0 = spare ? *spare : noNails;
    const std::vector<NailObj*>& H = hidePlaceNailObjs_;
    std::vector<std::pair<MatchColorType, int>> weights;
    for (const auto& [color, onModel] : colorNailDid_.NailObjDic()) {
        // a colour with nothing left on the model or in the rows can never fill a box (clang 14
        // cannot capture a structured binding, so it is copied in)
        auto ofColour = [c = color](const NailObj* n) { return n->ColorType == c; };
        if (onModel.empty() && std::none_of(S0.begin(), S0.end(), ofColour) && std::none_of(H.begin(), H.end(), ofColour))
            continue;
        bool boxed = false;
        // A colour that already has a live box keeps a total of 0, so it wins only if no other
        // colour scores above that.
        for (int i = 0; i < kBoxPositions; ++i) boxed = boxed || (IsLiveBox(i) && matchObjs_[static_cast<std::size_t>(i)]->ColorType() == color);
        const int c = static_cast<int>(color);
        std::string text;
        int total = 0;
        if (!boxed) {
            int ready = 0;
            total = weight(0);
            text += fmt::format("颜色 {0}: 基础权重 {1}\n", c, weight(0));
            for (NailObj* nail : onModel) {
                if (!nail->RaySphere(false)) {
                    total += weight(1);
                    ready += 1;
                    text += fmt::format("颜色 {0}: 可以点击的权重 {1}，当前总权重 {2}\n", c, weight(1), total);
                } else {
                    total += weight(2);
                    text += fmt::format("颜色 {0}: 不可以点击的权重 {1}，当前总权重 {2}\n", c, weight(2), total);
                }
            }
            for (NailObj* nail : H) {
                if (nail->ColorType != color) continue;
                total += weight(1);
                ready += 1;
                text += fmt::format("颜色 {0}: 隐藏栏中的权重 {1}，当前总权重 {2}\n", c, weight(1), total);
            }
            for (NailObj* nail : S0) {
                if (nail->ColorType != color) continue;
                total += weight(1);
                ready += 1;
                text += fmt::format("颜色 {0}: 备选栏中的权重 {1}，当前总权重 {2}\n", c, weight(1), total);
            }
            // Three ready nails match the three slots of a box, so such a box could be filled at
            // once.
            if (ready >= 3) {
                total += weight(3);
                text += fmt::format("颜色 {0}: 大于3可消除权重 {1}，当前总权重 {2}\n", c, weight(3), total);
            }
        }
        text += fmt::format("最终计算,颜色 {0} 的权重为 {1}\n", c, total);
        QuenraLogger::Log(text);
        weights.emplace_back(color, total);
    }
    int best = INT_MIN;
    MatchColorType result = MatchColorType::None;
    for (const auto& [color, total] : weights) {
        // Strictly greater, so on a tie the colour met first stays.
        if (total > best) {
            best = total;
            result = color;
        }
    }
    const auto& list = *matchColorTypeList_;
    if (std::find(list.begin(), list.end(), result) != list.end()) {
        QuenraLogger::Log(fmt::format("选了颜色 {0} 权重为 {1}", static_cast<int>(result), best));
        return result;
    }
    // The winner may have no box left in the queue, or nothing was weighed at all. The front
    // colour stands in, which needs a queue that is not empty; UpdateMatchObj checks that first.
    QuenraLogger::Log("应该不再生成这个颜色的盒子了，为什么还计算出来？检查！");
    return list.front();
}

// Closes a box once it is full and its last nail has landed; any other call does nothing.
void LevelManager::CheckMatchObj(MatchObj* obj) {
    if (!obj || !obj->IsAlive() || obj->IsDestroy() || !obj->IsFull() || obj->IsNailMoveing()) return;
    // The position is freed before the closing plays, since UpdateMatchObj passes over a position
    // whose box is still alive.
    for (auto& box : matchObjs_) {
        if (box == obj) {
            box = nullptr;
            break;
        }
    }
    const int generation = loadGeneration_;
    // Paired with the decrement in OnMatchObjDestroy, which ignores boxes that were not counted
    // here.
    closingBoxes_ += 1;
    obj->PlayDestroy([this, generation] {
        if (generation == loadGeneration_) UpdateMatchObj(true, true);
    });
}

void LevelManager::OnMatchObjDestroy() {
    // a box of a level left meanwhile (exit, restart) must neither count here nor win
    if (closingBoxes_ <= 0) {
        QuenraLogger::LogWarning(TAG, "离开关卡后盒子才消失，不计");
        return;
    }
    closingBoxes_ -= 1;
    curMatchObjNum_ -= 1;
    CheckWin();
}

void LevelManager::OnSetMatchObjUnlock(const std::any& param) {
    // The pointer form yields null instead of throwing when the payload is not an int.
    const int* index = std::any_cast<int>(&param);
    if (!index || *index < 0 || *index >= kBoxPositions) return;
    matchObjUnlocks_[static_cast<std::size_t>(*index)] = true;
    UpdateMatchObj(true, false);
}

void LevelManager::UpdateSpareObj() {
    if (!spareObj) return;
    const auto* held = spareObj->GetNailObjs();
    if (!held) return;
    // a copy, as the loop takes nails out of the row; kept, so a landing does not allocate
    std::vector<NailObj*>& nails = spareNailsCopy_;
    nails = *held;
    // From the last nail to the first. AnyBoxTakes is asked afresh for each one, since the nail
    // sent before it may have taken the last free place.
    for (auto it = nails.rbegin(); it != nails.rend(); ++it) {
        if (!AnyBoxTakes(*it)) continue;
        spareObj->RemoveNail(*it);
        SelectNail(*it, false, false);
    }
}

bool LevelManager::AnyBoxTakes(const NailObj* nail) const {
    for (int i = 0; i < kBoxPositions; ++i) {
        if (!IsLiveBox(i)) continue;
        const MatchObj* box = matchObjs_[static_cast<std::size_t>(i)];
        if (box->IsMatch(nail->ColorType, nail->ShapeType) && !box->IsFull()) return true;
    }
    return false;
}

void LevelManager::UpdateHidePlace() {
    // A copy, because the erase below would invalidate iterators into the member.
    std::vector<NailObj*> nails = hidePlaceNailObjs_;
    for (auto it = nails.rbegin(); it != nails.rend(); ++it) {
        if (!AnyBoxTakes(*it)) continue;
        hidePlaceNailObjs_.erase(std::find(hidePlaceNailObjs_.begin(), hidePlaceNailObjs_.end(), *it));
        SelectNail(*it, false, false);
    }
}

void LevelManager::AddFrameAction(std::function<void()> action) { frameActionQueue_.push_back(std::move(action)); }

void LevelManager::DeferredTick() {
    // At most one queued action runs per kFramesPerDeferredAction calls. The counter restarts even
    // when a moving nail blocks the action, so the next attempt comes a full interval later.
    if (++frameNum_ < kFramesPerDeferredAction) return;
    frameNum_ = 0;
    if (frameActionQueue_.empty() || IsNailMoving()) return;
    // Taken off the queue before it runs, so the action may itself add to the queue.
    auto action = std::move(frameActionQueue_.front());
    frameActionQueue_.pop_front();
    action();
}

}  // namespace Orvane
