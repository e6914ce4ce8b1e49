#pragma once

#include <functional>
#include <string>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/currency_bar.h"
#include "framework/widgets/motion_widgets.h"
#include "framework/widgets/ui_fly.h"
#include "framework/core/reward_info.h"

namespace Orvane {

// What win pages share: the one-time review prompt and, on leaving a won level, the
// interstitial and no-ads-offer rule.
class UIGameWin : public UIBase {
public:
    UIGameWin() = default;
    UIGameWin(const UIGameWin&) = default;

    static void CheckReview();
    static void CheckInterAD(std::function<void()> closeCB);
};

// The page after a won level. The level flow has granted everything before it opens;
// the page counts the earned stars, piggy coins and extra reward up from zero, flies
// them into the counters at the top, and leads to the next level or the lobby.
class UIGameWinPage : public UIGameWin {
public:
    UIGameWinPage() = default;
    UIGameWinPage(const UIGameWinPage&) = default;

    static constexpr float kCountSeconds = 0.8f;
    static constexpr float kRingRestartSeconds = 0.8f;
    static constexpr int kNoCloseTrack = -1;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void OnNextBtnClick();
    void OnCloseBtnClick();
    void OnContinueBtnClick();
    void OnMaskBtnClick();

    // What the page shows, for tests and the tutorial.
    int LastStar() const { return lastStar; }
    int LastPig() const { return lastPig; }
    int CurPig() const { return curPig; }
    int GetPig() const { return getPig; }
    bool IsShowPig() const { return isShowPig; }
    bool IsEntranceRunning() const { return entranceRunning_; }
    AButton* CloseBtn() const { return closeBtn.Get(); }
    eng::GameObject* Child(const char* path) const;

protected:
    void OnDisable() override;

private:
    eng::Routine Entrance();
    struct Flight {
        int count = 0;
        eng::GameObject* from = nullptr;
        eng::GameObject* to = nullptr;
        std::function<void()> firstArrival;
        PressEffect* cell = nullptr;
        eng::GameObject* ring = nullptr;
        float* ringTimer = nullptr;
        PressEffect* counter = nullptr;
    };
    eng::Routine FlyIn();
    void Fly(UIFly* fly, const Flight& flight);
    void TakePayload();
    void ApplyLayout(bool withCollect, bool streakUnlocked);
    void CountUp(eng::ui::Text* text, int& shown, int to);
    void ShowPig(int coins);
    void ArmMask(std::function<void()> action);
    void RestartRing(eng::GameObject* ring, float& lastRestart);
    void Punch(PressEffect* effect);
    void Leave(int closeType);
    void ReleaseBlock();
    void StopEntrance();
    void StopFlights();

    int lastStar = 0, lastPig = 0, curPig = 0, maxPig = 0;
    int lastStarCount = 0, lastPigCount = 0, lastReward3Count = 0;
    int curStarCount = 0, curPigCount = 0, curRewar3Count = 0;
    int getPig = 0;
    bool isShowPig = false;
    // the payload of the last opening
    int lastWinningStreakLv = 0;
    RewardInfo rewardInfo;
    int starNum = 0;
    std::function<void()> onAccept;
    bool isNormalLevel = true, isBuildLevel = false, isEasterLevel = false;
    float playCoinEffectTimer = 0.0f, playPigEffectTimer = 0.0f;
    int maskClickCount = 0;
    std::function<void()> maskClickAction;

    int flying_ = 0;
    bool blockHeld_ = false;
    bool left_ = false;
    bool entranceRunning_ = false;

    eng::Weak<CurrencyBar> starBar, easterBar;
    eng::Weak<eng::GameObject> pigBtn, ribbon, starRing, pigRing, itemCollection, lineReward, lineCollect;
    eng::Weak<eng::GameObject> reward2, reward3, nextGroup, continueGroup, maskBtnObj, giftBottom, streakBadge;
    eng::Weak<eng::ui::Image> pigFill, reward3Image;
    eng::Weak<eng::ui::Text> pigText, levelText, count1, count2, count3;
    eng::Weak<eng::ui::CanvasGroup> mask;
    eng::Weak<eng::ui::RectTransform> panel, nextRect, continueRect;
    eng::Weak<AButton> closeBtn;
    eng::Weak<UIFly> flyStar, flyPig, flyEgg;
    eng::Weak<PressEffect> starBarPress, pigBtnPress, starImagePress, pigFigurePress, easterBarPress, reward3Press;
};

}  // namespace Orvane
