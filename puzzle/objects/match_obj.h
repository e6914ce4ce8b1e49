#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "puzzle/state/match_types.h"

namespace eng {
class Transform;
}

namespace Orvane {

class NailObj;

// One slot of a box or of the spare row.
struct MatchSoltInfo {
    explicit MatchSoltInfo(MatchShapeType shape = MatchShapeType::Common) : shapeType(shape) {}
    MatchShapeType shapeType;
    eng::Transform* tran = nullptr;
    NailObj* currentNailObj = nullptr;
};

// The answer of an offer to a box or to the spare row.
struct MatchResult {
    bool IsMatch = false;
    eng::Transform* TargetTran = nullptr;
};

// A colour box: it reserves a slot for a nail when the nail is sent, so no
// other nail can claim it during the flight.
class MatchObj : public eng::Component {
public:
    static constexpr float kCloseSeconds = 0.45f;  // the next box comes at this point
    static constexpr float kGoneSeconds = 0.95f;   // and this one is gone

    std::vector<eng::Transform*> slotTrans;  // left to right

    void OnDisable() override;

    void Init(MatchColorType colorType, std::vector<MatchSoltInfo> slotInfoList);
    bool AddNail(NailObj* nail, MatchResult& result);
    bool IsMatch(MatchColorType colorType, MatchShapeType shapeType) const;
    bool IsFull() const;
    bool IsNailMoveing() const;
    int NailNum() const;
    void PlayDestroy(std::function<void()> cb);

    MatchColorType ColorType() const { return colorType_; }
    bool IsDestroy() const { return isDestroy_; }
    const std::vector<MatchSoltInfo>& SlotInfoList() const { return slotInfoList_; }

private:
    MatchColorType colorType_ = MatchColorType::None;
    std::vector<MatchSoltInfo> slotInfoList_;
    bool isDestroy_ = false;
    eng::tween::Sequence seq_;
};

}  // namespace Orvane
