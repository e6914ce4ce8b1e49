#pragma once

#include <memory>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "puzzle/pages/prop_type.h"

namespace Orvane {

// Sells one prop, or the unlocking of one box position, for a rewarded
// advertisement or one universal card; a bought prop is used at once.
class UIGamePropPage : public UIBase {
public:
    UIGamePropPage() = default;
    UIGamePropPage(const UIGamePropPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void OnAdBtnClick();
    void OnAdCardBtnClick();
    eng::Transform* CardGroup() const;

private:
    void SortCardGroup();
    void GrantAndUse();

    std::shared_ptr<UIGamePropPageVo> vo;
    eng::Weak<eng::ui::Text> titleText, adText, descText, numberText;
    eng::Weak<eng::ui::Image> itemImg;
    eng::Weak<AButton> closeBtn, adCardBtn, adBtn;
};

}  // namespace Orvane
