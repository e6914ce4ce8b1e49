#pragma once

#include "framework/ui/ui_data.h"

namespace Orvane {

// Which animation the run page plays when it opens.
enum class StreakActOpenType : int { None = 0, ShowSuccess = 1, ShowFail = 2 };

// The run page's payload.
struct UIStreakActPageVo : UIVo {
    StreakActOpenType openType = StreakActOpenType::None;
    bool isCountDown = true;  // whether the page counts down to the run's end
};

}  // namespace Orvane
