#pragma once

#include <memory>
#include <string>

#include "data/config/shop_rows.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/purchase_prop.h"

namespace Orvane {

struct UIDepositPageVo;

// The piggy bank: its fill, the coins earned since it was last shown counting in, the
// cycle's countdown and the two offers that break it, usable only once it is full.
class UIDepositPage : public UIBase {
public:
    static constexpr float kShineDegreesPerSecond = 100.0f;
    static constexpr const char* kScene = "PiggyBank";

    UIDepositPage() = default;
    UIDepositPage(const UIDepositPage& o) : UIBase(o), duration(o.duration) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void RemoveView() override;
    void Close() override;

    // What the page shows, for the tests and the page pictures.
    std::string CountText() const;
    float Fill() const;
    bool ButtonsEnabled() const;
    bool ButtonsGrey() const;
    // Settles the fill animation at its end.
    void FinishFill();

    float duration = 2.0f;

protected:
    void FixedUpdate() override;

private:
    struct Offer {
        eng::Weak<AButton> button;
        eng::Weak<PurchaseProp> prop;
    };
    void BindOffer(Offer& offer, const char* path, int shopId);
    void Collect();
    void ButtonCheck();
    void SetButtons(bool on);
    void WriteCount(int value, int full);
    void Place();

    eng::Weak<eng::ui::Image> fill;
    eng::Weak<eng::ui::Text> count;
    Offer collect, collectDouble;
    eng::Weak<AButton> closeBtn;
    eng::Weak<eng::ui::GreyEffect> collectGrey, collectDoubleGrey, x2Grey;
    eng::Weak<eng::GameObject> shining;
    eng::Weak<eng::ui::CountdownLabel> timeItem;
    eng::Weak<eng::GameObject> tips;
    std::shared_ptr<UIDepositPageVo> vo;
    eng::tween::Tween countTween_;
    eng::tween::Tween fillTween_;
    bool turning_ = false;
};

}  // namespace Orvane
