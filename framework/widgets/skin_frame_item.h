#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace Orvane {

// The frame of an avatar by season-pass tier (0 plain, 1 pass, 2 higher pass), in the
// colours of the pass theme. The player's own frame follows the pass by itself.
class SkinFrameItem : public eng::Component {
public:
    SkinFrameItem() = default;
    SkinFrameItem(const SkinFrameItem& other)
        : eng::Component(other), bgTrans(other.bgTrans), isOwn(other.isOwn) {}

    // Clamped to the frames there are; inside each frame only the theme's child shows.
    void SetFrame(int index);
    void UpdateOwn();
    void OnBuyCharge();

    std::vector<eng::Weak<eng::Transform>> bgTrans;
    bool isOwn = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const eng::ObjectRemap& remap) override;
};

}  // namespace Orvane
