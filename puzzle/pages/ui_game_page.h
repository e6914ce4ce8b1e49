#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "engine/tween/tween.h"
#include "puzzle/pages/game_layer_item.h"
#include "puzzle/pages/prop_item.h"
#include "puzzle/pages/prop_type.h"

namespace Orvane {

// The hammer's tip panel: children "Name", "Desc", "Icon" and the cancel button "Btn".
class GameBottomPropTips : public ABehaviour {
public:
    GameBottomPropTips() = default;
    GameBottomPropTips(const GameBottomPropTips&) = default;

    PropType propType = PropType::None;
    int ItemId() const { return PropItemId(propType); }

    void InitEvent() override;
    void Init(PropType type, std::function<void()> cb);
    void Close();
    void OnBtnClick();

private:
    std::function<void()> btnAction;
    eng::Weak<eng::ui::Text> nameText, descText;
    eng::Weak<eng::ui::Image> iconImg;
    eng::Weak<AButton> btn;
};

// The page over the level in play: title, pause, prop bar, lock overlays, the
// bottom hint and the hammer's tip panel. It runs every prop request: checks it,
// blocks the screen, calls the level driver at the right moment and pays after.
class UIGamePage : public UIBase {
public:
    UIGamePage() = default;
    UIGamePage(const UIGamePage&) = default;

    static constexpr float kBarHiddenY = -500.0f;
    static constexpr float kBarMoveSeconds = 0.5f;
    // the prop tutorials' numbers in the tutorial service
    static constexpr int kGuideProp1 = 4;
    static constexpr int kGuideProp2 = 5;
    static constexpr int kGuideProp3 = 6;

    void InitEvent() override;
    void InitView() override;
    void OnDisable() override;

    void InitDefault();
    void InitUI();
    void CheckIsShowBanner();
    void OnPauseBtnClick();
    void UsePropItem(const PropUseInfo& info);

    void SetShakeGuideActive(bool active);
    void SetGuideMaskActive(bool active);
    void ShowBottomPropTips(PropType type, std::function<void()> cb);
    void CloseBottomPropTips();
    void ShowBottom(bool isAnim);
    void HideBottom(bool isAnim);
    bool CheckItemPropGuidePrevious(int itemId) const;
    void PlayPropItemAnim(PropType type);
    void StopPropItemAnim(PropType type);
    // Starts the prop tutorial of that type when it is due now.
    bool CheckGameGuide(int guideType);
    void AppearRandomGiftBox();
    void ClickRandomGiftBox();

    const std::vector<PropItem*>& PropItems() const { return propItems_; }
    const std::vector<MatchLockItem*>& MatchLockItems() const { return matchLockItems_; }
    eng::ui::RectTransform* BottomRect() const { return bottomRect.Get(); }
    eng::ui::Text* TitleText() const { return titleText.Get(); }
    eng::ui::Text* BottomText() const { return bottomText.Get(); }
    GameBottomPropTips* BottomPropTips() const { return bottomPropTips.Get(); }
    GameLayerItem* LayerItem() const { return layerItem.Get(); }
    eng::GameObject* RandomGift() const { return randomGift.Get(); }
    const std::vector<glm::vec3>& WaypointsPath() const { return waypointsPath; }
    bool IsBannerLayout() const { return bannerLayout_; }
    // The start-up bar got its 1.0 from a game page this run.
    static bool& LoadingDone();

private:
    void OnLevelLoaded(const std::any& param);
    void OnSetMatchObjLock(const std::any& param);
    void OnSetBottomText(const std::any& param);
    void OnUseProp(const std::any& param);
    void OnUsePropBreakItem();
    void OnSelectNail();
    void On5SecWithoutTouch();
    void SetDefaultLayout();
    void SetBannerLayout();
    void MoveBottom(float y, bool isAnim);
    void PlayGiftAnim(const char* clip);

    std::vector<glm::vec3> waypointsPath;
    std::vector<PropItem*> propItems_;
    std::vector<MatchLockItem*> matchLockItems_;
    eng::Weak<eng::ui::Text> bottomText, titleText, test1;
    eng::Weak<eng::GameObject> shakeObj, bottomTextObj;
    eng::Weak<eng::ui::RectTransform> bottomRect, guideMaskRect, bottomPropTipsRect;
    eng::Weak<GameBottomPropTips> bottomPropTips;
    eng::Weak<AButton> pauseBtn;
    eng::Weak<GameLayerItem> layerItem;
    eng::Weak<eng::GameObject> gameCollectionItem, gameWinningStreak, randomGift, randomGiftBox, randomGiftBoxEff;
    eng::tween::Sequence randomGiftSeq;
    int matchObjLockIndex = 0;
    std::function<void()> propBreakItemConsumeAction;
    bool bannerLayout_ = false;
    // a banner answer that arrives after the page was hidden must not bring the
    // banner layout back; every hiding moves this on
    int bannerGeneration_ = 0;
};

}  // namespace Orvane
