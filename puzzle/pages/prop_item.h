#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "framework/widgets/a_button.h"
#include "puzzle/pages/prop_type.h"

namespace eng::anim {
class Animation;
}

namespace Orvane {

// A prop button of the game page's bottom bar. Children: "Bg" (normal look), "Bg2"
// (free look), "Name", "Num" with "Num/Text" (the count), "Add" (buy badge), "Lock",
// "Clock" (free badge), "Finger" (the tutorial's pointer); the AButton and the clip player with
// "PropItem_Show" and "PropItem_Idle" sit on the button's own object.
class PropItem : public ABehaviour {
public:
    PropItem() = default;
    PropItem(const PropItem&) = default;

    static constexpr int kStateOwned = 1;
    static constexpr int kStateNone = 2;
    static constexpr int kStateFree = 3;
    static constexpr const char* kClipShow = "PropItem_Show";
    static constexpr const char* kClipIdle = "PropItem_Idle";

    PropType propType = PropType::None;  // set by the template

    int ItemId() const { return PropItemId(propType); }
    int State() const { return state; }

    void InitEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init() { UpdateUI(); }
    void UpdateUI();
    void UpdateName();
    void OnBtnClick();
    void SetFree();
    void PlayAnim();
    void StopAnim();

    // Props free in the current level, shared by every button for the run.
    static std::vector<PropType>& FreePropList();
    static void AddFreePropList(PropType type);
    static void RemoveFreePropList(PropType type);

private:
    void OnItemUpdateNum(const std::any& param);
    void OnLeaveLevel();

    eng::Weak<eng::GameObject> bgTran, bg2Tran, numObj, addObj, lockObj, clockObj;
    eng::Weak<eng::ui::Text> nameText, numText;
    eng::Weak<AButton> button;
    eng::Weak<eng::anim::Animation> anim;
    int state = 0;
};

// The overlay over a locked box position; its button asks for the get-a-prop page.
// Children "Ad" and "Gold" are badges hidden by Init.
class MatchLockItem : public ABehaviour {
public:
    MatchLockItem() = default;
    MatchLockItem(const MatchLockItem&) = default;

    int type = 0;  // set by the template, no behaviour

    int lockId() const { return lockId_; }
    void InitEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void Init(int id);
    void OnButtonClick();

private:
    void OnUnlock(const std::any& param);
    void OnReviveUnlock(const std::any& param);

    int lockId_ = 0;
    eng::Weak<eng::GameObject> adObj, goldObj;
};

}  // namespace Orvane

namespace GameConfig {
struct Game_LevelCfg;
}

namespace Orvane {

// The difficulty badge of the title: one sprite per difficulty, template-set.
class TitleLevel : public eng::Component {
public:
    TitleLevel() = default;
    TitleLevel(const TitleLevel&) = default;

    std::vector<std::string> diffSps;  // sprite names by difficulty
    eng::Weak<eng::ui::Image> img;

    void OnEnable() override;
    // The level row's sprite when its difficulty names one; otherwise the sprite stays.
    void Apply(const GameConfig::Game_LevelCfg* row);
};

}  // namespace Orvane
