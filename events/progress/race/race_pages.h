/*
 * Declares the marker component that shows one racer and the two pages around the race, one to
 * join it and one to follow it. The race page keeps a list of markers; a marker receives its level
 * points through Init and has separate calls for refreshing its look and for moving. The boat
 * classes derive from the plain ones and differ only through virtual hooks, so shared logic
 * belongs in the base classes. Each page holds its data in a shared vo pointer that starts out
 * null.
 */
#pragma once

#include <memory>
#include <vector>

#include "data/save/progress_event_records.h"
#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/ui_anim_page.h"
#include "lobby/home/lobby_page_vo.h"

// The race's pages: the join page naming the race's last level, the race page where the five
// racers climb four level points and the result banner plays, and the rules page. The boat
// race's twins differ only in their templates, analytics theme and level-text colours.
namespace Orvane {

class RaceUsersItem : public eng::Component {
public:
    RaceUsersItem() = default;
    RaceUsersItem(const RaceUsersItem&) = default;

    int id = 0;
    eng::Weak<eng::ui::RectTransform> balloonRect;
    eng::Weak<eng::ui::Text> nameText;
    eng::Weak<eng::ui::Text> levelText;
    eng::Weak<eng::ui::Image> skinImg;
    eng::Weak<eng::GameObject> skinFrameItem;
    std::vector<eng::Weak<eng::GameObject>> rankObjs;
    eng::Weak<eng::Transform> startPoint;
    eng::Weak<eng::Transform> outSidePoint;

    void Init(const std::vector<eng::Weak<eng::Transform>>& levelPoints);
    void UpdateUI();
    void PlayStartMove(float delay);
    void MoveToTarget();
    // Null until a racer has been assigned to the marker, so callers have to check the result.
    const RaceUserInfo* Racer() const { return raceUserInfo; }

protected:
    void OnDisable() override;
    // the level text's colour; the boat markers set their own
    virtual void ColourLevel(bool /*own*/) {}

private:
    // Borrowed, not owned: the marker never frees it, so the racer's record has to outlive any use
    // made through Racer().
    const RaceUserInfo* raceUserInfo = nullptr;
    std::vector<eng::Weak<eng::Transform>> points;
};

class BoatRaceUsersItem : public RaceUsersItem {
public:
    BoatRaceUsersItem() = default;
    BoatRaceUsersItem(const BoatRaceUsersItem&) = default;

protected:
    void ColourLevel(bool own) override;
};

class UIRaceJoinPage : public UIBase {
public:
    UIRaceJoinPage() = default;
    UIRaceJoinPage(const UIRaceJoinPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    // Declaring this override alone would hide any other Close overloads of UIBase; the using
    // declaration above keeps them callable on the page.
    void Close() override;

protected:
    virtual int ThemeId() const { return 1; }

private:
    void OnJoin();

    eng::Weak<eng::ui::Text> desc;
    eng::Weak<eng::ui::Text> joinText;
    std::shared_ptr<UIVo> vo;
};

class UIBoatRaceJoinPage : public UIRaceJoinPage {
public:
    UIBoatRaceJoinPage() = default;
    UIBoatRaceJoinPage(const UIBoatRaceJoinPage&) = default;

protected:
    int ThemeId() const override { return 2; }
};

class UIRacePage : public UIBase {
public:
    UIRacePage() = default;
    UIRacePage(const UIRacePage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    // Answers 0 while vo is null, so it can be asked before the page has data.
    int State() const { return vo ? vo->state : 0; }
    bool IsResultShown() const;
    const std::vector<RaceUsersItem*>& Markers() const { return markers; }

protected:
    virtual int ThemeId() const { return 1; }
    // Goes together with ThemeId: a theme that overrides one but not the other would pair its own
    // id with the plain race's rules page.
    virtual const char* TipsPage() const { return "UIRaceTipsPage"; }

private:
    eng::Routine UpdateUser();
    eng::Routine PlayResult();
    void OnCountdownEnd();

    eng::Weak<eng::ui::Text> title2;
    eng::Weak<eng::ui::CountdownLabel> countdown;
    eng::Weak<eng::GameObject> bubble;
    eng::Weak<eng::GameObject> result;
    eng::Weak<eng::ui::Image> resultMask;
    eng::Weak<eng::ui::RectTransform> resultRank;
    eng::Weak<eng::ui::Text> resultText;
    std::vector<eng::Weak<eng::GameObject>> resultBadges;
    std::vector<eng::Weak<eng::Transform>> levelPoints;
    // Plain pointers without ownership, unlike the weak references around them: they do not turn
    // null when a marker is destroyed, so the list must not be used after its markers are gone.
    std::vector<RaceUsersItem*> markers;
    std::shared_ptr<UIRacePageVo> vo;
    eng::RoutineHandle running_;
    bool resultPlaying_ = false;
};

class UIBoatRacePage : public UIRacePage {
public:
    UIBoatRacePage() = default;
    UIBoatRacePage(const UIBoatRacePage&) = default;

protected:
    int ThemeId() const override { return 2; }
    const char* TipsPage() const override { return "UIBoatRaceTipsPage"; }
};

// The page classes and markers, for the page manager and templates.
void RegisterRaceComponents();

}  // namespace Orvane
