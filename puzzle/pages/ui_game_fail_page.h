#pragma once

#include <functional>
#include <memory>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "puzzle/pages/ui_game_revive_page.h"

namespace Orvane {

// Base of the two fail pages: the payload, the way back and the loss rule of
// interstitials and the no-ads offer.
class UIGameFail : public UIBase {
public:
    UIGameFail() = default;
    UIGameFail(const UIGameFail&) = default;

    // Qualifying fail-page exits since the last interstitial / offer; the run's only.
    static int& Show_InterCount();
    static int& Show_NoAdsCount();
    static void CheckInterAD(std::function<void()> closeCB);

    void OnBackBtnClick();
    void OnRestartBtnClick();

protected:
    void TakePayload();
    std::shared_ptr<UIGameFailPageVo> vo;
};

// The plain fail page: how far the level got, restart, back and share.
class UIGameFailPage : public UIGameFail {
public:
    UIGameFailPage() = default;
    UIGameFailPage(const UIGameFailPage&) = default;

    void InitEvent() override;
    void InitView() override;
    eng::ui::Text* NumText() const { return numText.Get(); }

private:
    eng::Weak<eng::ui::RectTransform> track, icon, fill;
    eng::Weak<eng::ui::Image> iconImage;
    eng::Weak<eng::ui::Text> numText;
};

// The fail page once the winning streak is unlocked: the streak lost, restart or close.
class UIGameFailPage_WinningStreak : public UIGameFail {
public:
    UIGameFailPage_WinningStreak() = default;
    UIGameFailPage_WinningStreak(const UIGameFailPage_WinningStreak&) = default;

    static constexpr int tips[2] = {5022, 5023};
    void InitEvent() override;
    void InitView() override;

private:
    eng::Weak<eng::ui::Text> desc;
    eng::Weak<eng::GameObject> streakBadge;
};

}  // namespace Orvane
