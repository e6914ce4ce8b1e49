#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "framework/ui/a_behaviour.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

enum class HomeBtnType : std::int32_t {
    None = 0, Build = 1, Collect = 2, CollectionPersonal = 3, CollectionPersonalGift = 4, CollectionRace = 5,
    CollectionRaceGift = 6, DailyReward = 7, GiftPackStarter = 8, GiftPackUpgrade = 9, Heart = 10, Local = 11,
    NoAds = 12, Pass = 13, PassPack = 14, Pig = 15, Profile = 16, Race = 17, Ranking = 18, Skin = 19, Start = 20,
    Turntable = 21, WeeklyTask = 22, WinningStreakCharge = 23, UnlimitSupply = 24, RechargeRebage = 25,
    SweetKitchen = 26, Christmas = 27, StreakActivity = 28, EasterActivity = 29,
};

// The column a registered button goes to.
enum class HomeBtnPlaceType : std::int32_t { None = 0, Left = 1, Left2 = 2, Right = 3 };

// One row of the lobby's button registry.
struct HomeBtnInfo {
    HomeBtnType Type = HomeBtnType::None;
    HomeBtnPlaceType PlaceType = HomeBtnPlaceType::None;
    std::int32_t Sort = 0;
    std::string AssetPath;
    std::function<bool()> IsValid;
};

// Base of every lobby button: the five the page template carries and the ones the page
// loads by rule from its registry.
class HomeBtn : public ABehaviour {
public:
    HomeBtn() = default;
    HomeBtn(const HomeBtn&) = default;

    // The click widget, set in the button's template; may be absent.
    eng::Weak<AButton> button;

    virtual void Init();
    virtual void OnPageFirstEnter() {}
    virtual void UpdateUI() {}
    virtual bool IsValid();
    virtual void OnLanguageChanged() {}
    virtual void OnHide();
    // Completes after the next fixed physics step unless a button animates its progress.
    virtual eng::Routine PlayProgressAnim(int num);

    // Shows the button and refreshes it while its rule holds, hides it otherwise; the
    // page's refresh and the countdowns' end actions run this, so a button whose rule
    // comes back shows again.
    void Refresh();

    void SetHomeBtnInfo(const Orvane::HomeBtnInfo& info) { homeBtnInfo_ = info; }
    const std::optional<Orvane::HomeBtnInfo>& Row() const { return homeBtnInfo_; }
    bool IsRegistered() const { return homeBtnInfo_.has_value(); }
    AButton* GetClickButton() const { return button.Get(); }

protected:
    virtual void OnBtnClick() {}

private:
    std::optional<Orvane::HomeBtnInfo> homeBtnInfo_;
    bool refreshing_ = false;
};

}  // namespace Orvane
