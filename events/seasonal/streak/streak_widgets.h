#pragma once

#include <functional>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Orvane {

class PropItem;

// Blocks input from its making until Release or its end, so an animation stopped half-way
// never leaves the screen blocked.
class ScreenBlockHold {
public:
    ScreenBlockHold();
    ~ScreenBlockHold();
    ScreenBlockHold(const ScreenBlockHold&) = delete;
    ScreenBlockHold& operator=(const ScreenBlockHold&) = delete;
    void Release();

private:
    bool held_ = true;
};

// The streak badge of the start, win and streak-fail pages: a fill bar, "level/3", the crown
// of the level and the break effect.
class ItemWinningStreak : public eng::Component {
public:
    ItemWinningStreak() = default;
    ItemWinningStreak(const ItemWinningStreak&) = default;

    static constexpr int kMaxLv = 3;

    eng::Weak<eng::ui::Image> progressImg;
    eng::Weak<eng::ui::Text> progressText;
    std::vector<eng::Weak<eng::GameObject>> crownGos;  // levels 0 to 3
    eng::Weak<eng::GameObject> breakEffect;

    void Init(int lv);
    void PlayAdd(int lastLv, int targetLv);
    // Runs on by itself; the caller does not wait.
    void PlayBreak(int lastLv, int orderInLayer);
    void UpdateBreakEffectOrder(int orderInLayer);

protected:
    void OnDisable() override;

private:
    eng::Routine PlayBreakIEn(int lastLv, int orderInLayer);
    void SetText(int lv);
    void PopCrown(int lv);

    eng::tween::Tween fillTween;
    eng::RoutineHandle breaking;
};

// The in-game page's hand-out at a level start: the crown of the streak flies in along its
// anchors and sends one prop icon to each of the first `lv` prop buttons, which become free.
// Input is blocked from the start of the hand-out to its end.
class GameWinningStreak : public eng::Component {
public:
    GameWinningStreak() = default;
    GameWinningStreak(const GameWinningStreak&) = default;

    eng::Weak<eng::ui::CanvasGroup> maskCg;
    std::vector<eng::Weak<eng::Transform>> points;  // the flight: from 0 through 1 to 2
    eng::Weak<eng::Transform> itemMove;
    std::vector<eng::Weak<eng::GameObject>> props;   // one icon per prop button, in their order
    std::vector<eng::Weak<eng::GameObject>> crowns;  // levels 1 to 3

    // Hands out `lv` free props to the buttons, then calls done (at once when there is nothing
    // to hand out or the overlay cannot play).
    void Play(int lv, const std::vector<PropItem*>& propItems, std::function<void()> done);
    void Close();
    bool IsPlaying() const { return playing.IsRunning(); }

private:
    eng::Routine PlayIEn(int lv, std::vector<eng::Weak<PropItem>> propItems, std::function<void()> done);

    eng::Weak<eng::GameObject> curCrown;
    eng::RoutineHandle playing;
};

// The widget classes and their template fields.
void RegisterStreakWidgetComponents();

}  // namespace Orvane
