#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

// The seven days of the sign-in and its two claim buttons. Closing the page takes the
// day's free reward when it is still open.
class UIDailySignPage : public UIBase {
public:
    static constexpr const char* kAdPlacement = "Ad_7DayLogin";

    UIDailySignPage() = default;
    UIDailySignPage(const UIDailySignPage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void UpdateView();
    void OnNormalBtnClick();
    void OnDoubleBtnClick();
    void OnCloseBtnClick();
    // The cell of day i + 1, in day order.
    eng::GameObject* Cell(int i) const;
    AButton* NormalBtn() const { return normalBtn; }
    AButton* DoubleBtn() const { return doubleBtn; }

private:
    void FillCells();
    void WriteDayTexts();
    static void SetButton(AButton* button, bool interactable);

    AButton* closeBtn = nullptr;
    AButton* normalBtn = nullptr;
    AButton* doubleBtn = nullptr;
    eng::Transform* awardInfo = nullptr;
};

}  // namespace Orvane
