/*
 * Declares the lobby's feature buttons as HomeBtn subclasses, offers first and events after them.
 * Each keeps weak references to its own widgets and overrides the base hooks it needs, such as
 * UpdateUI for redrawing and OnBtnClick for a tap. Where a class overrides OnEnable it overrides
 * OnDisable too, so whatever one sets up the other can take down. The two collection buttons share
 * a base class that gets their differing state through one virtual call, Read. StartCountdown,
 * ShowOnly and ShowOnlyChildren are helpers that stand outside the classes.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lobby/home/home_btn.h"

// The feature buttons the lobby loads by rule; each reads its feature's port and changes
// nothing of it but through the feature's own openers.
namespace Orvane {

using CountdownRef = eng::Weak<eng::ui::CountdownLabel>;

// Starts the label on an end time in Unix seconds (nothing without a label).
void StartCountdown(const CountdownRef& label, std::int64_t endTime, std::function<void()> onEnd,
                    bool serverClock = false);
// Counts from one, so 1 stands for variants[0] and 3 for variants[2]; pass the number as it is,
// without subtracting one first.
void ShowOnly(const std::vector<eng::Weak<eng::Transform>>& variants, int oneBased);
// Same counting over the children of one parent. It takes a raw pointer, so a caller holding a
// weak reference resolves it with Get() first.
void ShowOnlyChildren(eng::Transform* parent, int oneBased);

// ---- offers (left column) ----

class HomePigBtn : public HomeBtn {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it has
    // to be brought back explicitly. The same pair recurs in each button class for that reason.
    HomePigBtn() = default;
    HomePigBtn(const HomePigBtn&) = default;
    // Weak, so the button doesn't own the widget and the reference can be empty; test Get() before
    // each use.
    eng::Weak<eng::ui::Image> progressImg;
    CountdownRef countDownText;
    void UpdateUI() override;

protected:
    // An override replaces the base version, so the body has to call HomeBtn::OnEnable itself, and
    // OnDisable likewise, as the buttons in fixed_buttons.cpp do.
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

class HomeWinningStreakChargeBtn : public HomeBtn {
public:
    HomeWinningStreakChargeBtn() = default;
    HomeWinningStreakChargeBtn(const HomeWinningStreakChargeBtn&) = default;
    CountdownRef countDownText;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

class HomeGiftPackStarterBtn : public HomeBtn {
public:
    HomeGiftPackStarterBtn() = default;
    HomeGiftPackStarterBtn(const HomeGiftPackStarterBtn&) = default;
    // A member with a default rather than a constant, so a single instance can carry another id
    // without a new class.
    int shopId = 2001;
    CountdownRef countDownText;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

class HomeGiftPackUpgradeBtn : public HomeBtn {
public:
    HomeGiftPackUpgradeBtn() = default;
    HomeGiftPackUpgradeBtn(const HomeGiftPackUpgradeBtn&) = default;
    eng::Weak<eng::ui::Text> text;
    void UpdateUI() override;
    // The text depends on the language, so a language change runs the whole redraw again instead
    // of a separate text path.
    void OnLanguageChanged() override { UpdateUI(); }

protected:
    void OnBtnClick() override;
};

class HomeNoAdsBtn : public HomeBtn {
public:
    HomeNoAdsBtn() = default;
    HomeNoAdsBtn(const HomeNoAdsBtn&) = default;
    eng::Weak<eng::ui::Text> text;
    // The class has no UpdateUI override, so this hook is where its own text gets refreshed.
    void OnLanguageChanged() override;

protected:
    void OnBtnClick() override;
};

class HomeUnlimitSuppleBtn : public HomeBtn {
public:
    HomeUnlimitSuppleBtn() = default;
    HomeUnlimitSuppleBtn(const HomeUnlimitSuppleBtn&) = default;
    CountdownRef countDownText;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

// Only the tap is its own; everything shown comes from HomeBtn, which is why it has no widget
// fields.
class HomeRechargeRebateBtn : public HomeBtn {
public:
    HomeRechargeRebateBtn() = default;
    HomeRechargeRebateBtn(const HomeRechargeRebateBtn&) = default;

protected:
    void OnBtnClick() override;
};

class HomePassPackBtn : public HomeBtn {
public:
    HomePassPackBtn() = default;
    HomePassPackBtn(const HomePassPackBtn&) = default;
    CountdownRef countDownText;
    // One parent transform, the form ShowOnlyChildren accepts, where a list of variants would go
    // to ShowOnly.
    eng::Weak<eng::Transform> themeObj;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

// ---- events (right column) ----

class HomeTurntableBtn : public HomeBtn {
public:
    HomeTurntableBtn() = default;
    HomeTurntableBtn(const HomeTurntableBtn&) = default;
    eng::Weak<eng::ui::Image> progressImg;
    eng::Weak<eng::ui::Text> progressText;
    eng::Weak<eng::Transform> tipTran;
    eng::Weak<eng::ui::RectTransform> tipBubbleRect;
    eng::Weak<eng::ui::Text> tipText;

    void UpdateUI() override;
    // Redoes only the tip, so a language change leaves the progress image and its text as they
    // are.
    void OnLanguageChanged() override { UpdateTip(); }
    void OnPageFirstEnter() override;
    void UpdateTip();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Overridden besides OnDisable because the button keeps a tween sequence, which must not go on
    // driving widgets that are being destroyed.
    void OnDestroy() override;
    void OnBtnClick() override;

private:
    // Kept as a member so that later calls can still reach a running animation; a local handle
    // would be lost when the starting method returns. The defaulted copy constructor copies this
    // handle along with the widget references.
    eng::tween::Sequence seq;
};

class HomeRaceBtn : public HomeBtn {
public:
    HomeRaceBtn() = default;
    HomeRaceBtn(const HomeRaceBtn&) = default;
    CountdownRef countDownText;
    eng::Weak<eng::Transform> rankTran;
    std::vector<eng::Weak<eng::GameObject>> rankObjs;
    std::vector<eng::Weak<eng::GameObject>> topicUI;
    void UpdateUI() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

class HomePassBtn : public HomeBtn {
public:
    HomePassBtn() = default;
    HomePassBtn(const HomePassBtn&) = default;
    // A plain Text, not the CountdownRef that StartCountdown takes, so the two can't be swapped.
    eng::Weak<eng::ui::Text> time_text;
    eng::Weak<eng::ui::Image> progressImg;
    eng::Weak<eng::Transform> A_Text;
    eng::Weak<eng::GameObject> openTran;
    eng::Weak<eng::Transform> themeTrans;

    void Init() override;
    void UpdateUI() override;
    // Returns a routine instead of finishing in the call, so the animation's progress is in the
    // hands of whoever runs it.
    eng::Routine PlayProgressAnim(int num) override;
    void RefreshProgress();
    void RefreshUI();
    // The fill the progress tweens to: clamped to [0, 1], 0 without a pass row or rate.
    static float TargetFill();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

// The personal collection event and its racing twin.
class HomeCollectionBtnBase : public HomeBtn {
public:
    HomeCollectionBtnBase() = default;
    HomeCollectionBtnBase(const HomeCollectionBtnBase&) = default;
    // One entry per theme, the list form ShowOnly takes; HomePassBtn holds a single Transform
    // under the same name.
    std::vector<eng::Weak<eng::Transform>> themeTrans;
    CountdownRef countDownText;
    eng::Weak<eng::Transform> tipsTran;
    std::vector<eng::Weak<eng::GameObject>> tipsBgs;
    eng::Weak<eng::ui::Text> tipsText;
    eng::Weak<eng::ui::Text> collectText;

    void Init() override;
    void UpdateUI() override;
    eng::Routine PlayProgressAnim(int num) override;

protected:
    // A snapshot of one event's state, which lets the shared base work without knowing which
    // feature it came from. A default View describes an event that is not open and has neither
    // result nor reward.
    struct View {
        int cfgId = 0;
        bool open = false;
        bool finishResult = false;
        bool reward = false;
        // Same 64-bit type as the end time of StartCountdown, so it passes through without
        // narrowing; Unix seconds outgrow 32 signed bits after 2147483647.
        std::int64_t endTime = 0;
    };
    // Pure virtual, so the base can't be instantiated and each concrete button must supply its
    // state. It returns by value, which gives the caller one consistent set of fields even if the
    // feature changes afterwards.
    virtual View Read() const = 0;
};

class HomeCollectionPersonalBtn : public HomeCollectionBtnBase {
public:
    HomeCollectionPersonalBtn() = default;
    HomeCollectionPersonalBtn(const HomeCollectionPersonalBtn&) = default;

protected:
    View Read() const override;
    // The shared base overrides neither OnEnable, OnDisable nor OnBtnClick, so each collection
    // button handles its own and calls past it to HomeBtn.
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

class HomeCollectionRaceBtn : public HomeCollectionBtnBase {
public:
    HomeCollectionRaceBtn() = default;
    HomeCollectionRaceBtn(const HomeCollectionRaceBtn&) = default;

protected:
    View Read() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

class HomeCollectionPersonalGiftBtn : public HomeBtn {
public:
    HomeCollectionPersonalGiftBtn() = default;
    HomeCollectionPersonalGiftBtn(const HomeCollectionPersonalGiftBtn&) = default;
    eng::Weak<eng::ui::Image> iconImg;
    CountdownRef countDownText;
    void UpdateUI() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

// Holds the same widgets as the personal gift button but leaves OnEnable and OnDisable to HomeBtn,
// so it adds no enable-time setup of its own.
class HomeCollectionRaceGiftBtn : public HomeBtn {
public:
    HomeCollectionRaceGiftBtn() = default;
    HomeCollectionRaceGiftBtn(const HomeCollectionRaceGiftBtn&) = default;
    eng::Weak<eng::ui::Image> iconImg;
    CountdownRef countDownText;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

class HomeSweetKitchenBtn : public HomeBtn {
public:
    HomeSweetKitchenBtn() = default;
    HomeSweetKitchenBtn(const HomeSweetKitchenBtn&) = default;
    CountdownRef countDownText;
    eng::Weak<eng::GameObject> openTran;
    eng::Weak<eng::Transform> themeTrans;
    // Replaces the base check, so this button decides for itself whether it may be offered.
    bool IsValid() override;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

class HomeChristmasBtn : public HomeBtn {
public:
    HomeChristmasBtn() = default;
    HomeChristmasBtn(const HomeChristmasBtn&) = default;
    // Two looks of one button held as separate transforms; a change to one has to be matched by
    // the other, or both could show at once.
    eng::Weak<eng::Transform> festival;
    eng::Weak<eng::Transform> normal;
    void Init() override;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

class HomeStreakActivityBtn : public HomeBtn {
public:
    HomeStreakActivityBtn() = default;
    HomeStreakActivityBtn(const HomeStreakActivityBtn&) = default;
    eng::Weak<eng::ui::Text> time_text;
    eng::Weak<eng::ui::Image> progressImg;
    // Spelled with a capital C, unlike countDownText in the other buttons, so code moved between
    // the classes must be adjusted.
    CountdownRef CountDownText;
    eng::Weak<eng::Transform> A_Text;
    void Init() override;
    void UpdateUI() override;
    eng::Routine PlayProgressAnim(int num) override;
    void RefreshProgress();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnBtnClick() override;
};

class HomeEasterActBtn : public HomeBtn {
public:
    HomeEasterActBtn() = default;
    HomeEasterActBtn(const HomeEasterActBtn&) = default;
    CountdownRef countDownText;
    eng::Weak<eng::ui::Text> tipsText;
    eng::Weak<eng::ui::Text> timeText;
    void UpdateUI() override;

protected:
    void OnBtnClick() override;
};

// Covers this header's buttons only. HomeBtn and its button field are registered by
// RegisterFixedButtonComponents, so both functions are needed.
void RegisterEventButtonComponents();

}  // namespace Orvane
