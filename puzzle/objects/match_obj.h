#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "puzzle/state/match_types.h"

namespace eng {
class Transform;
namespace assets {
class SpriteAtlas;
}
namespace render {
class SpriteRenderer;
}
}  // namespace eng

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

    eng::render::SpriteRenderer* bgSprite = nullptr;       // the body
    std::vector<eng::Transform*> slotTrans;                 // left to right
    eng::render::SpriteRenderer* bgBlockSprite = nullptr;  // the lid

    // The box as its template lays it out: body, three slots with their hole and shape
    // marker, and the lid, under parent; asleep until Init.
    static MatchObj* Build(eng::Transform* parent);
    // "box_" + the colour in two digits: 3 gives "box_03", 10 "box_10".
    static std::string SpriteName(const char* prefix, MatchColorType colorType);

    void OnDisable() override;

    void Init(MatchColorType colorType, std::vector<MatchSoltInfo> slotInfoList);
    bool AddNail(NailObj* nail, MatchResult& result);
    bool IsMatch(MatchColorType colorType, MatchShapeType shapeType) const;
    bool IsFull() const;
    bool IsNailMoveing() const;
    int NailNum() const;
    void PlayDestroy(std::function<void()> cb);
    // Puts the colour's sprites on; nothing before the box atlas has arrived.
    void RefreshUI();

    MatchColorType ColorType() const { return colorType_; }
    bool IsDestroy() const { return isDestroy_; }
    const std::vector<MatchSoltInfo>& SlotInfoList() const { return slotInfoList_; }

    const std::vector<eng::render::SpriteRenderer*>& SlotSpriteList() const { return slotSpriteList_; }
    const std::vector<eng::render::SpriteRenderer*>& SlotShapeSpriteList() const { return slotShapeSpriteList_; }

private:
    std::vector<eng::render::SpriteRenderer*> slotSpriteList_;
    std::vector<eng::render::SpriteRenderer*> slotShapeSpriteList_;
    std::shared_ptr<eng::assets::SpriteAtlas> spriteAtlas_;
    MatchColorType colorType_ = MatchColorType::None;
    std::vector<MatchSoltInfo> slotInfoList_;
    bool isDestroy_ = false;
    eng::tween::Sequence seq_;
};

}  // namespace Orvane
