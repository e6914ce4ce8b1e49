#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/tween/tween.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

// Base of the events' rule pages: the parts pop in one after another; the first tap
// on "ContinueBtn" skips to the end of the pop-in, the next closes the page.
class UIAnimPage_1 : public UIBase {
public:
    UIAnimPage_1() = default;
    UIAnimPage_1(const UIAnimPage_1&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void DestroyView() override;
    void InitView() override;
    void Close() override;
    // Fills scaleTrans: the title, three items and two arrows under "Panel", then the
    // continue button's label. A page with other parts lists its own.
    virtual void UpdateTranform();

    void OnBtnClick();
    bool IsSeqComplete() const { return isSeqComplete; }
    int ClickCount() const { return clickCount; }

protected:
    std::vector<eng::Weak<eng::Transform>> scaleTrans;

private:
    eng::Weak<AButton> button;
    eng::tween::Sequence seq;
    int clickCount = 0;
    bool isSeqComplete = false;
};

}  // namespace Orvane
