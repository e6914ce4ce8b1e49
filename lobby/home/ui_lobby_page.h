/*
 * Ties the lobby's tabs, buttons and pop-up steps to one page object. Scene objects are held
 * through weak handles, and the accessors hand out raw pointers taken from them. Button rows sit
 * in homeBtnInfoList, while the buttons themselves sit in homeBtnList and, by place, in
 * homeBtnPlaceDic. The level's exit type picks a list of procedure steps, which chain_ runs and
 * Chain() lets others watch. Loading and tab changes are routines, so isChangePage and
 * openingDone_ tell other code how far they have got.
 */
#pragma once

#include <any>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "lobby/home/fixed_buttons.h"
#include "lobby/home/home_btn.h"
#include "lobby/home/lobby_corners.h"
#include "lobby/home/procedure_chain.h"
#include "lobby/home/procedure_steps.h"
#include "puzzle/level/level_page_vo.h"

namespace Orvane {

class CurrencyBar;
class HorScrollerRect;
class TabPage;

// The hub between levels: three tabs in a pager (shop, home, rank), the corner buttons,
// the feature buttons loaded by rule and the chain of pop-up steps after each opening.
class UILobbyPage : public UIBase {
public:
    static constexpr const char* TAG = "UILobbyPage";
    // A template request that has not answered by then counts as failed.
    static constexpr float kLoadTimeoutSeconds = 5.0f;

    UILobbyPage() = default;
    // Memberwise, so a copy points at the same vo object as its source instead of getting its own.
    UILobbyPage(const UILobbyPage&) = default;

    // Tab shown: 0 shop, 1 home, 2 rank; -1 until the first switch. Survives reopening.
    static int& CurTabIndex();

    void InitEvent() override;
    void InitView() override;
    void RemoveView() override;

    // Null when the weak handle has no live object behind it, so callers check the result before
    // using it; the next two getters work the same way.
    HomeStartBtn* StartBtn() const { return startBtn.Get(); }
    HomeProfileBtn* ProfileBtn() const { return profileBtn.Get(); }
    HomeBuildBtn* GetBuildHomeBtn() const { return homeBuildBtn.Get(); }

    void ButtonHide(bool includeTop, bool includeBottom, bool skipAnim);
    void ButtonShow(bool includeTop, bool includeBottom);
    void ActiveProfileBtn(bool active);
    void CheckShowGuide();
    bool IsShowGuide() const;

    // The button registry.
    void RegisterHomeBtns();
    void RegisteHomeBtn(HomeBtnType type, HomeBtnPlaceType placeType, int sort, const std::string& assetPath);
    // Static, so the answer cannot depend on the lists or flags of any one page.
    static bool IsHomeBtnValid(HomeBtnType type);
    // Hands back a routine, so the buttons cannot be counted on as soon as the call returns.
    eng::Routine LoadHomeBtn();
    // Matches on type and place together, whereas GetHomeBtn looks by type alone.
    bool FindHomeBtn(HomeBtnType type, HomeBtnPlaceType placeType) const;
    HomeBtn* GetHomeBtn(HomeBtnType type) const;
    void HomeBtnSortOrdering();

    // Tabs.
    eng::Routine ChangePage(int pageIndex, bool isInit);
    void UpdateExcludeBtn();
    void UpdateLocalBtn();
    void OnLanguageUpdate();
    void PageFin() { UpdateLayout(); }

    // Build mode.
    void InCleanMode();
    void OutCleanMode();

    // The pop-up chain.
    eng::Routine ProcedureAll();
    void ProcedureCleanMode();
    void OnUIBaseRemove(const std::any& data);
    void OnStopProcedure();
    void StopProcedure() { chain_.Stop(); }

    const ProcedureChain& Chain() const { return chain_; }
    const std::vector<HomeBtnInfo>& HomeBtnInfoList() const { return homeBtnInfoList; }
    const std::vector<eng::Weak<HomeBtn>>& HomeBtnList() const { return homeBtnList; }
    std::vector<HomeBtn*> Column(HomeBtnPlaceType place) const;
    TabPage* GetTabPage(int index) const;
    eng::GameObject* TabContainer(int index) const;
    bool IsChangePage() const { return isChangePage; }
    // Build mode and clean mode are one state here, kept in inCleanMode_.
    bool InBuildMode() const { return inCleanMode_; }
    // The managed objects in the order of the key-10 list.
    std::vector<eng::GameObject*> ManagedObjects() const;
    eng::GameObject* RankLock() const { return tabRankBtnLock.Get(); }
    // The opening in progress has run its completion (buttons placed).
    bool OpeningDone() const { return openingDone_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LookUpChildren();
    void UpdateLayout();
    void UpdateProcedureData();
    eng::Routine InitViewAsync();
    eng::Routine ChangePageIEn(int pageIndex, bool isInit);
    eng::Routine LoadTab(int index);
    // The row is taken by value, so the routine does not depend on homeBtnInfoList keeping its
    // elements in place while it runs.
    eng::Routine LoadOneHomeBtn(HomeBtnInfo row);
    eng::Routine UpdateBtn();
    void UpdateBtnUnlock();
    void HomeRankingUpdate() { UpdateLocalBtn(); }
    eng::Routine ShowThenCheckGuide();
    void Subscribe();
    // Returns a reference, so changes made through it stay in the list. For a Normal level the
    // page's tests expect 17 steps after None, 15 after Win and 11 after Fail or Exit.
    std::vector<ProcedureStep>& ListFor(LevelExitType exitType);
    void ResetBuildMode();

    eng::Weak<eng::ui::RectTransform> rightTop, leftTop, leftTop2, rightBottom, leftBottom;
    eng::Weak<HomeWeeklyTaskBtn> weeklyTaskBtn;
    eng::Weak<HomeLocalBtn> localBtn;
    eng::Weak<HomeBuildBtn> homeBuildBtn;
    eng::Weak<AButton> tabShopBtn, tabHouseBtn, tabRankBtn;
    eng::Weak<eng::ui::Text> tabShopBtnText, tabHouseBtnText, tabRankBtnText;
    eng::Weak<eng::GameObject> tabRankBtnLock;
    eng::Weak<eng::ui::RectTransform> tabRoot, tabBtnBg, tabBar;
    std::array<eng::Weak<eng::ui::RectTransform>, 3> tabPageContains;
    eng::Weak<HomeStartBtn> startBtn;
    eng::Weak<eng::ui::RectTransform> top, topBar, christlight;
    eng::Weak<AButton> settingBtn, dailySignBtn;
    eng::Weak<CurrencyBar> topAd;
    eng::Weak<HomeProfileBtn> profileBtn;
    eng::Weak<HorScrollerRect> scroller;

    std::map<int, std::vector<eng::Weak<eng::GameObject>>> dicPageExclude;
    // Keyed by raw address, which neither keeps the object alive nor shows that it has gone; an
    // entry must not outlive its object.
    std::map<const eng::GameObject*, std::function<bool()>> btnAppendCondition;
    // Slots 0 to 2 follow the tab numbers of CurTabIndex; its -1 before the first switch is not a
    // valid slot.
    std::array<eng::Weak<TabPage>, 3> tabPages;
    // Entries are weak and can go null while still in the list, so its size is not a count of live
    // buttons.
    std::vector<eng::Weak<HomeBtn>> homeBtnList;
    std::vector<HomeBtnInfo> homeBtnInfoList;
    std::map<HomeBtnPlaceType, std::vector<eng::Weak<HomeBtn>>> homeBtnPlaceDic;
    bool isRankUnlock = false;
    std::shared_ptr<UILobbyPageVo> vo;
    bool isChangePage = false;
    eng::Weak<TabPage> lastTabPage;
    bool isFitterTabBtnBg = false;
    float tabPageWidth = 1080.0f;

    LobbyCorners corners_;
    ProcedureContext context_;
    ProcedureChain chain_;
    std::map<LevelExitType, std::vector<ProcedureStep>> lists_;
    std::vector<ProcedureStep> outCleanList_;
    bool inCleanMode_ = false;
    bool levelStarting_ = false;
    bool openingDone_ = false;
};

}  // namespace Orvane
