#pragma once

#include <memory>

#include "engine/core/weak.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/a_button.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/state/match_types.h"

namespace Orvane {

// Payload of the fail pages.
struct UIGameFailPageVo : UIVo {
    FailType failType = FailType::None;
    int lastWinningStreakLv = 0;
};

// The offer of a revive when the spare row is full: an advertisement or one
// universal card revives, closing declines and opens a fail page.
class UIGameRevivePage : public UIBase {
public:
    UIGameRevivePage() = default;
    UIGameRevivePage(const UIGameRevivePage&) = default;

    static constexpr int kGuideAdCard = 8;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    eng::Transform* AdCardTran() const { return adCardBtn ? adCardBtn->GetTransform() : nullptr; }
    void SetAdTipActive(bool active);
    void OnAdBtnClick();
    void OnAdCardBtnClick();
    void OnCloseBtnClick();
    eng::ui::RectTransform* PanelRect() const { return panel.Get(); }

private:
    void SortCardButton();

    std::shared_ptr<UIGameRevivePageVo> vo;
    eng::Weak<AButton> closeBtn, adBtn, adCardBtn;
    eng::Weak<eng::ui::RectTransform> panel;
    eng::Weak<eng::ui::Text> desc, streakVal;
    eng::Weak<eng::GameObject> bg2, bg3, streakInfo;
};

}  // namespace Orvane
