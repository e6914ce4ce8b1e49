#include "puzzle/objects/match_obj.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

void MatchObj::OnDisable() {
    seq_.Kill();
    eng::tween::Kill(GetTransform());
}

void MatchObj::Init(MatchColorType colorType, std::vector<MatchSoltInfo> slotInfoList) {
    colorType_ = colorType;
    slotInfoList_ = std::move(slotInfoList);
    for (std::size_t i = 0; i < slotTrans.size() && i < slotInfoList_.size(); ++i) {
        slotInfoList_[i].tran = slotTrans[i];
    }
    isDestroy_ = false;
}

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

bool MatchObj::IsMatch(MatchColorType colorType, MatchShapeType shapeType) const {
    if (colorType != colorType_) return false;
    for (const auto& slot : slotInfoList_) {
        if (slot.currentNailObj == nullptr && slot.shapeType == shapeType) return true;
    }
    return false;
}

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

void MatchObj::PlayDestroy(std::function<void()> cb) {
    isDestroy_ = true;
    Utils::PlayAudio("BoxClose");
    eng::Transform* t = GetTransform();
    seq_ = eng::tween::CreateSequence();
    seq_.Insert(0.3f, eng::tween::ScaleY(t, 0.7f, 0.15f))
        .Insert(0.45f, eng::tween::ScaleY(t, 1.0f, 0.3f))
        .Insert(0.45f, eng::tween::LocalMoveY(t, 6.0f, 0.5f)
                           .SetEase(eng::Ease::OutBack)
                           .OnStart([this, cb = std::move(cb)] {
                               if (cb) cb();
                               QuenraLogger::LogWarning(fmt::format("消除盒子:{0}", static_cast<int>(colorType_)));
                               Utils::PlayAudio("CollectProgress");
                           }))
        .SetTarget(this)
        .OnComplete([this] {
            eng::Destroy(GetGameObject());
            PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_MatchObjDestroy);
        });
    LevelGlobal::AddCurrentMatchObjNum();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UpdateMatchObjNum);
    QuenraLogger::LogWarning(fmt::format("当前消除盒子 {0}   {1} / {2}", GetGameObject()->Name(),
                                         LevelGlobal::CurrentMatchObjNum(), LevelGlobal::MaxMatchObjNum()));
}

}  // namespace Orvane
