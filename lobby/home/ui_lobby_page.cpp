/*
 * Runs the lobby: it wires the page's children, then on each opening loads the home buttons,
 * slides to the middle tab and starts the pop-up chain that fits how the player came back. Tab
 * changes are coroutines guarded by isChangePage, with the screen blocked while the pager slides,
 * and CurTabIndex decides which buttons are active. Bus events drive build mode, language and the
 * chain, and are subscribed while the page is enabled. Closing stops the chain and undoes a
 * half-finished tab change or build mode, so that neither carries over into the next opening.
 */
#include "lobby/home/ui_lobby_page.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/startup/game_manager.h"
#include "data/startup/system_unlock.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/core/lazy.h"
#include "engine/loop/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/currency_bar.h"
#include "lobby/home/fixed_buttons.h"
#include "lobby/home/hor_scroller_rect.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/tab_page.h"
#include "lobby/home/template_request.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;
using eng::tween::Ease;
using Axis = LobbyCorners::Axis;
using Group = LobbyCorners::Group;

// -1 stands for no tab shown yet; it matches no tab button and no key of dicPageExclude.
struct TabIndex {
    int value = -1;
};
// Held outside the page object, so the number of the last tab does not depend on one UILobbyPage
// instance.
eng::Lazy<TabIndex>& TabIndexHolder() {
    static eng::Lazy<TabIndex> index;
    return index;
}

// A missing root or child gives null instead of a failure, so lookups below Container/Common can
// go on even when that object is absent.
template <typename T>
T* Find(eng::GameObject* root, const std::string& path) {
    eng::GameObject* child = root != nullptr ? root->FindChild(path) : nullptr;
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

eng::ui::RectTransform* RectAt(eng::GameObject* root, const std::string& path) {
    eng::GameObject* child = root != nullptr ? root->FindChild(path) : nullptr;
    return child != nullptr ? eng::ui::AsRect(child->GetTransform()) : nullptr;
}

// The caption of a tab button: the text under its "click" look.
eng::ui::Text* Caption(eng::GameObject* button) {
    eng::GameObject* click = button != nullptr ? button->FindChild("click") : nullptr;
    if (click == nullptr) return nullptr;
    auto texts = click->GetComponentsInChildren<eng::ui::Text>(true);
    return texts.empty() ? nullptr : texts.front();
}

// Gives the object itself for a weak GameObject and the owning object for a weak component. Both
// give null once the target is gone, so callers need one test for dead and for never found.
template <typename T>
eng::GameObject* ObjectOf(const eng::Weak<T>& c) {
    if constexpr (std::is_same_v<T, eng::GameObject>) {
        return c.Get();
    } else {
        return c ? c->GetGameObject() : nullptr;
    }
}

// Without a UI manager the chain is told that no panel is open.
int PanelCount() {
    return UIManager::HasInstance() ? UIManager::instance().GetUILayerNum(LayerType::Panel) : 0;
}

bool InLevel() {
    const GameManager* gm = GameManager::Instance();
    return gm != nullptr && gm->procedureState == ProcedureState::Game;
}

}  // namespace

int& UILobbyPage::CurTabIndex() { return TabIndexHolder().Get().value; }

// ---- waking ----

void UILobbyPage::LookUpChildren() {
    eng::GameObject* go = GetGameObject();
    eng::GameObject* common = go->FindChild("Container/Common");
    rightTop = RectAt(common, "RightTop");
    leftTop = RectAt(common, "LeftTop");
    leftTop2 = RectAt(common, "LeftTop2");
    rightBottom = RectAt(common, "RightBottom");
    leftBottom = RectAt(common, "LeftBottom");
    if (auto* rb = rightBottom.Get()) {
        auto found = rb->GetGameObject()->GetComponentsInChildren<HomeWeeklyTaskBtn>(true);
        if (!found.empty()) weeklyTaskBtn = found.front();
    }
    localBtn = Find<HomeLocalBtn>(common, "LeftBottom/LocalBtn");
    homeBuildBtn = Find<HomeBuildBtn>(common, "LeftBottom/BuildBtn");
    startBtn = Find<HomeStartBtn>(go, "Container/Scroll View/StartBtn");
    top = RectAt(go, "Container/Common/Top");
    settingBtn = Find<AButton>(go, "Container/Common/Top/SettingBtn");
    topAd = Find<CurrencyBar>(go, "Container/Common/Top/Currency/CurrencyAdBar");
    dailySignBtn = Find<AButton>(go, "Container/Common/Top/DailySign");
    topBar = RectAt(go, "Container/Top");
    profileBtn = Find<HomeProfileBtn>(go, "Container/Common/Top/ProfileBtn2");
    christlight = RectAt(go, "Container/Common/christlight");
    tabRoot = RectAt(go, "Container/Scroll View/Tab/Menu");
    tabShopBtn = Find<AButton>(go, "Container/Scroll View/Tab/Menu/TabShopBtn");
    tabHouseBtn = Find<AButton>(go, "Container/Scroll View/Tab/Menu/TabHouseBtn");
    tabRankBtn = Find<AButton>(go, "Container/Scroll View/Tab/Menu/TabRankBtn");
    tabShopBtnText = Caption(ObjectOf(tabShopBtn));
    tabHouseBtnText = Caption(ObjectOf(tabHouseBtn));
    tabRankBtnText = Caption(ObjectOf(tabRankBtn));
    tabRankBtnLock = go->FindChild("Container/Scroll View/Tab/Menu/TabRankBtn/unclick/Lock");
    tabBtnBg = RectAt(go, "Container/Scroll View/Tab/bg");
    tabBar = RectAt(go, "Container/Scroll View/Tab");
    // The array index is the tab index: Tab1 holds tab 0 (shop), Tab2 tab 1 (house) and Tab3 tab 2
    // (rank).
    const char* tabs[] = {"Tab1", "Tab2", "Tab3"};
    for (int i = 0; i < 3; ++i) tabPageContains[i] = RectAt(go, std::string("Container/Scroll View/Viewport/Content/") + tabs[i]);
    auto scrollers = go->GetComponentsInChildren<HorScrollerRect>(true);
    if (!scrollers.empty()) scroller = scrollers.front();
}

void UILobbyPage::InitEvent() {
    UIBase::InitEvent();
    // Must come before the rest: the button list, the tables, the conditions and the corners below
    // are all built from the children found here.
    LookUpChildren();
    if (auto* r = leftTop2.Get()) r->GetGameObject()->SetActive(false);
    for (auto& t : tabPages) t = {};
    homeBtnList = {eng::Weak<HomeBtn>(startBtn.Get()), eng::Weak<HomeBtn>(localBtn.Get()),
                   eng::Weak<HomeBtn>(homeBuildBtn.Get()), eng::Weak<HomeBtn>(weeklyTaskBtn.Get()),
                   eng::Weak<HomeBtn>(profileBtn.Get())};
    for (auto& b : homeBtnList) {
        if (b) b->Init();
    }
    auto obj = [](auto& weak) { return eng::Weak<eng::GameObject>(ObjectOf(weak)); };
    // Despite the name, these lists say what is shown. Key 10 holds every object UpdateExcludeBtn
    // manages, and keys 0 to 2 hold those that may stay active on that tab. An object listed under
    // a tab but not under 10 is never switched by that pass.
    dicPageExclude.clear();
    dicPageExclude[10] = {obj(rightTop), obj(leftTop),    obj(leftTop2), obj(localBtn), obj(startBtn),
                          obj(homeBuildBtn), obj(weeklyTaskBtn), obj(settingBtn), obj(topAd), obj(profileBtn)};
    dicPageExclude[0] = {obj(settingBtn), obj(topAd)};
    dicPageExclude[1] = {obj(rightTop),      obj(leftTop),    obj(leftTop2), obj(startBtn), obj(homeBuildBtn),
                         obj(weeklyTaskBtn), obj(settingBtn), obj(topAd),    obj(profileBtn)};
    dicPageExclude[2] = {obj(localBtn), obj(startBtn), obj(settingBtn), obj(topAd)};
    btnAppendCondition.clear();
    eng::Weak<HomeWeeklyTaskBtn> weekly = weeklyTaskBtn;
    eng::Weak<HomeBuildBtn> build = homeBuildBtn;
    // For these two buttons, being listed for the tab is not enough: IsValid must hold as well.
    // The lambdas keep weak references, so the condition turns false, rather than touching a dead
    // button, once the button is gone.
    if (weekly) btnAppendCondition[ObjectOf(weekly)] = [weekly] { return weekly && weekly->IsValid(); };
    if (build) btnAppendCondition[ObjectOf(build)] = [build] { return build && build->IsValid(); };
    homeBtnInfoList.clear();
    RegisterHomeBtns();
    if (auto* b = settingBtn.Get()) b->SetClickCallback([] { OpenPageByName("UISettingPage"); });
    if (auto* b = dailySignBtn.Get()) b->SetClickCallback([] { OpenPageByName("UIDailySignPage"); });

    // Side pieces move along X and top or bottom pieces along Y, and the sign of the first number
    // follows the side they sit on. The tab bar is the only piece in Group::Bottom, which lets a
    // tab change move the other pieces while the bar stays in reach.
    corners_.Add(rightTop.Get(), Axis::X, 560, 0, Ease::OutQuad, Group::Always);
    corners_.Add(leftTop.Get(), Axis::X, -760, 0, Ease::OutQuad, Group::Always);
    corners_.Add(leftTop2.Get(), Axis::X, -560, 160, Ease::OutQuad, Group::Always);
    corners_.Add(rightBottom.Get(), Axis::X, 560, 0, Ease::OutQuad, Group::Always);
    corners_.Add(leftBottom.Get(), Axis::X, -560, 0, Ease::OutQuad, Group::Always);
    corners_.Add(top.Get(), Axis::Y, 330, 0, Ease::OutQuad, Group::Top);
    if (auto* lights = christlight.Get()) {
        corners_.SetLights(lights);
        for (int i = 0; i < lights->ChildCount(); ++i)
            corners_.Add(eng::ui::AsRect(lights->GetChild(i)), Axis::Y, 200, 0, Ease::OutQuad, Group::Lights);
    }
    corners_.Add(topBar.Get(), Axis::Y, 200, 0, Ease::InQuad, Group::Always);
    corners_.Add(startBtn ? eng::ui::AsRect(startBtn->GetTransform()) : nullptr, Axis::Y, -300, 210, Ease::OutQuad,
                 Group::Always);
    corners_.Add(tabBar.Get(), Axis::Y, -200, 0, Ease::OutQuad, Group::Bottom);

    chain_.SetOwner(this);
    chain_.SetPanelCount(&PanelCount);
    // Asked through a lambda, so the answer follows the level type at the time the chain asks, not
    // the one at wake-up.
    chain_.SetSkip([] { return LevelController::instance().CurLevelType() == LevelType::Easter; });
    context_.openPage = [](const std::string& name, std::any payload) { OpenPageByName(name, std::move(payload)); };
    UpdateLayout();
}

// Sizes each tab container to the UI root, so that one tab fills the screen, and keeps the width
// for the slide in ChangePageIEn. Without a root, the sizes and tabPageWidth stay as they were.
void UILobbyPage::UpdateLayout() {
    if (auto* b = tabShopBtn.Get()) b->SetClickCallback([this] { eng::StartRoutine(*this, ChangePage(0, false)); });
    if (auto* b = tabHouseBtn.Get()) b->SetClickCallback([this] { eng::StartRoutine(*this, ChangePage(1, false)); });
    if (auto* b = tabRankBtn.Get()) b->SetClickCallback([this] { eng::StartRoutine(*this, ChangePage(2, false)); });
    const GameManager* gm = GameManager::Instance();
    eng::GameObject* root = gm != nullptr ? gm->UIRoot() : nullptr;
    if (auto* rootRect = root != nullptr ? eng::ui::AsRect(root->GetTransform()) : nullptr) {
        const glm::vec2 size = rootRect->Size();
        for (auto& c : tabPageContains) {
            if (c) c->SetSizeDelta(size);
        }
        tabPageWidth = size.x;
    }
    if (auto* rect = eng::ui::AsRect(GetTransform())) eng::ui::ForceRebuildLayoutImmediate(rect, true);
}

// ---- subscriptions ----

void UILobbyPage::OnEnable() {
    UIBase::OnEnable();
    Subscribe();
}

void UILobbyPage::OnDisable() {
    // One call drops the subscriptions held under this page's instance id, so the next OnEnable
    // can subscribe again without doubling the handlers.
    PubSubManager::instance().unRegister(GetInstanceId());
    UIBase::OnDisable();
}

void UILobbyPage::Subscribe() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Home_HomeRankingUpdate, *this,
                 PayloadHandler([this](const std::any&) { HomeRankingUpdate(); }, this, 1));
    bus.Register(Ev::EventID_Home_UpdateBtn, *this, PlainHandler(this, &UILobbyPage::UpdateExcludeBtn));
    bus.Register(Ev::EventId_Language_Update, *this, PlainHandler(this, &UILobbyPage::OnLanguageUpdate));
    bus.Register(Ev::EventId_In_CleanMode, *this, PlainHandler(this, &UILobbyPage::InCleanMode));
    bus.Register(Ev::EventId_Out_CleanMode, *this, PlainHandler(this, &UILobbyPage::OutCleanMode));
    bus.Register(Ev::UIBase_OnRemove, *this, PayloadHandler(this, &UILobbyPage::OnUIBaseRemove));
    bus.Register(Ev::EventID_Home_StopProcedure, *this,
                 PayloadHandler([this](const std::any&) { OnStopProcedure(); }, this, 2));
    bus.Register(Ev::EventID_Home_PlayProcedure, *this,
                 PayloadHandler([this](const std::any&) { eng::StartRoutine(*this, ProcedureAll()); }, this, 3));
}

// ---- showing and closing ----

void UILobbyPage::InitView() {
    UIBase::InitView();
    if (GameManager* gm = GameManager::Instance()) gm->procedureState = ProcedureState::Home;
    eng::Time::SetMultiTouchEnabled(false);
    // The payload may be absent, of another type or a null pointer; each case falls back to a
    // default vo, so InitViewAsync can read vo without a test.
    const auto* payload = std::any_cast<std::shared_ptr<UILobbyPageVo>>(&Data());
    vo = payload != nullptr && *payload ? *payload : std::make_shared<UILobbyPageVo>();
    QuenraLogger::Log(TAG, "lobby InitView");
    // OnStopProcedure sets this flag and OutCleanMode returns early while it is set, so each
    // opening has to clear it.
    levelStarting_ = false;
    openingDone_ = false;
    UpdateProcedureData();
    eng::StartRoutine(*this, InitViewAsync());
    glm::vec2 size;
    glm::vec3 pos;
    if (auto* lights = christlight.Get(); lights && UIManager::instance().GetFullRectSizeDelta(size, pos)) {
        lights->SetSizeDelta(size);
        lights->SetPosition(pos);
    }
}

void UILobbyPage::UpdateProcedureData() {
    LobbyPorts::Get<WeeklyTaskQueries>().UpdateData();
    LobbyPorts::Get<RaceQueries>().UpdateData();
    // The cached flag is set as soon as the unlock is first seen, so the progress is filled on the
    // first opening after the turntable unlocks and not again while the flag stays set.
    if (SystemUnlock::IsSystemUnlock(SystemUnlockType::Turntable) &&
        !SystemUnlock::IsSystemUnlockCache(SystemUnlockType::Turntable)) {
        SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Turntable);
        LobbyPorts::Get<TurntableQueries>().FillCurrentProgress();
    }
}

eng::Routine UILobbyPage::InitViewAsync() {
    // Loading and sorting come first so that newly placed buttons also get OnPageFirstEnter. Only
    // when the buttons are in place is OnProgressDone called, and the first tab follows after
    // that.
    co_await LoadHomeBtn();
    HomeBtnSortOrdering();
    for (auto& b : homeBtnList) {
        if (b) b->OnPageFirstEnter();
    }
    if (vo->exitType != LevelExitType::None) co_await eng::WaitForSeconds(0.1f);
    openingDone_ = true;
    if (auto done = vo->OnProgressDone) done();
    // Started, not awaited: language and music are set without waiting for the slide or for the
    // pop-up chain that ChangePage runs at its end.
    eng::StartRoutine(*this, ChangePage(1, true));
    OnLanguageUpdate();
    auto* gm = GameManager::Instance();
    if (gm != nullptr) {
        const bool christmas = LobbyPorts::Get<FestivalQueries>().IsFestivalOpen(1);
        gm->SetCurrentBGM(christmas ? "BGMChris" : "BGM02");
    }
    PubSubManager::instance().Publish(Ev::EventId_ChangeBGMState, true);
}

void UILobbyPage::RemoveView() {
    UIBase::RemoveView();
    chain_.Stop();
    // what a closing cut short must not stay blocked or slid away
    if (isChangePage) {
        // ChangePageIEn lifts the screen block only at its end. If it is cut short, the block
        // would stay, and this flag would make ChangePage refuse every later request.
        isChangePage = false;
        PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
    }
    if (inCleanMode_) ResetBuildMode();
}

// Used on closing, so it differs from OutCleanMode: the corners snap back without an animation, no
// guide check is started and no chain follows.
void UILobbyPage::ResetBuildMode() {
    inCleanMode_ = false;
    corners_.ResetInstant();
    ActiveProfileBtn(true);
    if (GetTabPage(1) != nullptr) LobbyPorts::Get<BuildHomeQueries>().OutCleanMode();
}

// ---- buttons ----

eng::Routine UILobbyPage::LoadHomeBtn() {
    for (std::size_t i = 0; i < homeBtnInfoList.size(); ++i) {
        const HomeBtnInfo& row = homeBtnInfoList[i];
        // Rows that already have a button are skipped, so a later opening adds only what has
        // become valid or failed to load before. Loads run one after another, so a request that
        // never answers holds up the rest for kLoadTimeoutSeconds.
        if (row.IsValid && row.IsValid() && !FindHomeBtn(row.Type, row.PlaceType)) co_await LoadOneHomeBtn(row);
    }
}

// Takes the row by value because the routine waits for its template: the copy lives in the
// routine's own frame and does not depend on homeBtnInfoList staying unchanged.
eng::Routine UILobbyPage::LoadOneHomeBtn(HomeBtnInfo row) {
    eng::GameObject* parent = row.PlaceType == HomeBtnPlaceType::Left    ? ObjectOf(leftTop)
                              : row.PlaceType == HomeBtnPlaceType::Right ? ObjectOf(rightTop)
                                                                         : GetGameObject();
    auto request = TemplateRequest::Start(
        [&row](ResLoader::TemplateCallback cb) { ResLoader::LoadHomeBtn(row.AssetPath, std::move(cb)); });
    // GCC 12 frees what a co_await's lambda captures by value too early: capture a plain pointer
    TemplateRequest* pending = request.get();
    co_await eng::WaitUntil([pending] { return pending->Settled(kLoadTimeoutSeconds); });
    std::string error;
    eng::GameObject* go = request->Place(parent, &error);
    HomeBtn* btn = go != nullptr ? go->GetComponent<HomeBtn>() : nullptr;
    // Covers both a failed placement and a template without a HomeBtn. Only the second leaves an
    // object to destroy, and an empty error text tells the two apart in the log.
    if (btn == nullptr) {
        if (go != nullptr) eng::DestroyImmediate(go);
        // skipped for this opening; the next one asks again
        QuenraLogger::LogError(TAG, "lobby button " + row.AssetPath + " not placed: " +
                                        (error.empty() ? "no HomeBtn in it" : error));
    } else {
        btn->Init();
        // The row is set before the button is listed by place: FindHomeBtn matches on it, and
        // HomeBtnSortOrdering reads it without a test.
        btn->SetHomeBtnInfo(row);
        homeBtnList.emplace_back(btn);
        homeBtnPlaceDic[row.PlaceType].emplace_back(btn);
    }
}

// Counts a living button as placed even when it is inactive, so a hidden one is not loaded twice.
// GetHomeBtn skips inactive ones, since its result is used to play animations.
bool UILobbyPage::FindHomeBtn(HomeBtnType type, HomeBtnPlaceType placeType) const {
    auto it = homeBtnPlaceDic.find(placeType);
    if (it == homeBtnPlaceDic.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [type](const eng::Weak<HomeBtn>& b) {
        return b && b->Row() && b->Row()->Type == type;
    });
}

HomeBtn* UILobbyPage::GetHomeBtn(HomeBtnType type) const {
    for (const auto& b : homeBtnList) {
        if (b && b->Row() && b->Row()->Type == type && b->GetGameObject()->ActiveSelf()) return b.Get();
    }
    return nullptr;
}

void UILobbyPage::HomeBtnSortOrdering() {
    for (auto& [place, list] : homeBtnPlaceDic) {
        // Dead entries go first because the comparison and the loop below dereference each one.
        // With Sort values 20, 10, 20 the button with 10 gets sibling index 0, and the two with 20
        // keep their load order at 1 and 2.
        std::erase_if(list, [](const eng::Weak<HomeBtn>& b) { return !b; });
        std::stable_sort(list.begin(), list.end(), [](const eng::Weak<HomeBtn>& a, const eng::Weak<HomeBtn>& b) {
            return a->Row()->Sort < b->Row()->Sort;
        });
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->GetTransform()->SetSiblingIndex(static_cast<int>(i));
    }
}

std::vector<HomeBtn*> UILobbyPage::Column(HomeBtnPlaceType place) const {
    std::vector<HomeBtn*> out;
    auto it = homeBtnPlaceDic.find(place);
    if (it == homeBtnPlaceDic.end()) return out;
    for (const auto& b : it->second) {
        if (b) out.push_back(b.Get());
    }
    return out;
}

// ---- tabs ----

TabPage* UILobbyPage::GetTabPage(int index) const {
    // An index outside 0 to 2, such as the initial -1, gives null, and so does a tab that is not
    // loaded yet.
    return index >= 0 && index < 3 ? tabPages[static_cast<std::size_t>(index)].Get() : nullptr;
}

eng::GameObject* UILobbyPage::TabContainer(int index) const {
    return index >= 0 && index < 3 ? ObjectOf(tabPageContains[static_cast<std::size_t>(index)]) : nullptr;
}

std::vector<eng::GameObject*> UILobbyPage::ManagedObjects() const {
    std::vector<eng::GameObject*> out;
    auto it = dicPageExclude.find(10);
    if (it == dicPageExclude.end()) return out;
    for (const auto& o : it->second) out.push_back(o.Get());
    return out;
}

// Takes both the opening and the taps on tab buttons. A request is dropped, not queued, while
// another change runs or while the rank tab is locked, and a tap on the current tab does nothing.
eng::Routine UILobbyPage::ChangePage(int pageIndex, bool isInit) {
    if (isChangePage || (pageIndex == 2 && !isRankUnlock)) co_return;
    isChangePage = true;
    if (isInit) {
        // reopening on the tab last shown: that tab is shown again, not hidden first
        if (pageIndex == CurTabIndex()) lastTabPage = {};
        co_await ChangePageIEn(pageIndex, true);
    } else if (pageIndex != CurTabIndex()) {
        co_await ChangePageIEn(pageIndex, false);
    }
    isChangePage = false;
    // On opening, the guide and the pop-up chain exclude each other: if the guide is due, the
    // check started by ButtonShow opens it and no chain starts here. isChangePage is already
    // cleared, so waiting for ProcedureAll does not make ChangePage refuse requests.
    if (isInit && !IsShowGuide()) {
        co_await ProcedureAll();
        QuenraLogger::Log(TAG, "主界面动画播放完毕");
    }
}

eng::Routine UILobbyPage::ChangePageIEn(int pageIndex, bool isInit) {
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_ScreenBlock);
    bus.Publish(Ev::EventId_PlayAudio, std::string("MainpageSwitch"));
    // Set before the steps below, because UpdateBtn, the currency bar and UpdateExcludeBtn read
    // the new tab from it.
    CurTabIndex() = pageIndex;
    for (auto& c : tabPageContains) {
        if (c) c->GetGameObject()->SetActive(true);
    }
    ButtonHide(true, false, isInit);
    eng::StartRoutine(*this, UpdateBtn());
    if (auto* bar = topAd.Get()) bar->ActiveAddObj(CurTabIndex() != 0);
    // The scroll target as a share of three pages side by side: 0 for tab 0, one third for tab 1
    // and two thirds for tab 2.
    float rate = 0.0f;
    if (pageIndex == 1) {
        LobbyPorts::Get<BuildHomeQueries>().ShowHome();
        rate = 0.3333f;
    } else if (pageIndex == 2) {
        rate = 0.6666f;
    }
    if (auto* s = scroller.Get()) s->DoByRate(rate, tabPageWidth);
    // Kept apart because lastTabPage is overwritten as soon as the new tab is shown, while the old
    // tab still needs OnTabPageHideFinish after the slide.
    eng::Weak<TabPage> previous = lastTabPage;
    if (previous) previous->OnTabPageHide();
    if (TabPage* tab = GetTabPage(pageIndex)) {
        tab->OnTabPageShow();
        lastTabPage = tab;
        UpdateExcludeBtn();
    } else {
        co_await LoadTab(pageIndex);
    }
    // Counted from the moment the tab is shown or its load has settled. A tab already loaded gives
    // the screen back after 0.25 + 0.05 = 0.3 s; a first load adds its own time before that.
    co_await eng::WaitForSeconds(0.25f);
    if (previous) previous->OnTabPageHideFinish();
    co_await eng::WaitForSeconds(0.05f);
    ButtonShow(true, false);
    bus.Publish(Ev::EventId_ScreenUnblock);
}

eng::Routine UILobbyPage::LoadTab(int index) {
    UIManager::instance().OpenLoading();
    auto request =
        TemplateRequest::Start([index](ResLoader::TemplateCallback cb) { ResLoader::LoadTabPage(index, std::move(cb)); });
    // GCC 12 frees what a co_await's lambda captures by value too early: capture a plain pointer
    TemplateRequest* pending = request.get();
    co_await eng::WaitUntil([pending] { return pending->Settled(kLoadTimeoutSeconds); });
    std::string error;
    eng::GameObject* go = request->Place(TabContainer(index), &error);
    TabPage* tab = go != nullptr ? go->GetComponent<TabPage>() : nullptr;
    if (tab == nullptr) {
        if (go != nullptr) eng::DestroyImmediate(go);
        // the tab stays empty; the next choice of it asks again
        QuenraLogger::LogError(TAG, "tab page " + std::to_string(index) + " not placed: " +
                                        (error.empty() ? "no TabPage in it" : error));
    } else {
        go->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        // InitEvent gives the tab the lobby's sorting order before it is shown. Recording the tab
        // in tabPages afterwards makes later changes reuse this object instead of loading another.
        tab->InitEvent();
        tab->OnTabPageShow();
        tabPages[static_cast<std::size_t>(index)] = tab;
        lastTabPage = tab;
    }
    // Reached on failure too, so the lobby's own buttons match the chosen tab and the loading
    // display is closed even when the tab stays empty.
    UpdateExcludeBtn();
    UIManager::instance().CloseLoading();
}

eng::Routine UILobbyPage::UpdateBtn() {
    // Only the first call waits for the end of the frame before it reads the button positions that
    // the background slides to; later calls act at once.
    if (!isFitterTabBtnBg) {
        isFitterTabBtnBg = true;
        co_await eng::WaitForEndOfFrame{};
    }
    if (auto* root = tabRoot.Get()) {
        for (int i = 0; i < root->ChildCount(); ++i) {
            eng::Transform* button = root->GetChild(i);
            // Relies on the menu's child order being the tab order. In each button, child 0 is the
            // unselected look and child 1 the selected one, so switching them in opposite ways
            // leaves one visible.
            const bool selected = i == CurTabIndex();
            if (button->ChildCount() > 0) button->GetChild(0)->GetGameObject()->SetActive(!selected);
            if (button->ChildCount() > 1) button->GetChild(1)->GetGameObject()->SetActive(selected);
            if (!selected) continue;
            if (auto* bg = tabBtnBg.Get()) {
                if (auto* house = tabHouseBtn ? eng::ui::AsRect(tabHouseBtn->GetTransform()) : nullptr)
                    bg->SetSizeDelta(house->SizeDelta());
                // Completes a slide still under way, so a quick second change does not leave two
                // tweens moving the same background.
                eng::tween::Complete(bg);
                eng::Transform* parent = bg->GetParent();
                // The button and the background sit under different parents, so the button's world
                // position is converted into the background's parent space. Only x is taken from
                // it; y and z keep their values.
                const glm::vec3 to = parent != nullptr ? parent->InverseTransformPoint(button->Position()) : button->Position();
                eng::tween::LocalMove(bg, {to.x, bg->LocalPosition().y, bg->LocalPosition().z}, 0.2f);
            }
            if (button->ChildCount() > 1) {
                if (eng::Transform* image = button->GetChild(1)->Find("Image")) {
                    eng::tween::Complete(image);
                    image->SetLocalScale({0.5f, 0.5f, 0.5f});
                    eng::tween::Scale(image, 1.0f, 0.2f).SetEase(Ease::OutBack);
                }
            }
        }
    }
    UpdateBtnUnlock();
}

void UILobbyPage::UpdateBtnUnlock() {
    // ChangePage refuses tab 2 by this flag, so it is read afresh on each tab change and language
    // update, even when there is no lock object to show.
    isRankUnlock = SystemUnlock::IsSystemUnlock(SystemUnlockType::Rank);
    eng::GameObject* lock = tabRankBtnLock.Get();
    if (lock == nullptr) return;
    lock->SetActive(!isRankUnlock);
    if (isRankUnlock) return;
    auto texts = lock->GetComponentsInChildren<eng::ui::Text>(true);
    if (!texts.empty())
        texts.front()->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(5001),
                                             SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Rank)));
}

void UILobbyPage::UpdateExcludeBtn() {
    const int tab = CurTabIndex();
    auto shown = dicPageExclude.find(tab);
    if (shown != dicPageExclude.end()) {
        // On tab 0 only settingBtn and topAd stay active among the managed objects. On tab 1
        // localBtn is switched off, and weeklyTaskBtn is on only if its IsValid holds. If the tab
        // has no list, as with -1, nothing is switched.
        for (const auto& o : dicPageExclude[10]) {
            eng::GameObject* go = o.Get();
            if (go == nullptr) continue;
            const bool inTab = std::any_of(shown->second.begin(), shown->second.end(),
                                           [go](const eng::Weak<eng::GameObject>& s) { return s.Get() == go; });
            auto extra = btnAppendCondition.find(go);
            go->SetActive(inTab && (extra == btnAppendCondition.end() || extra->second()));
        }
    }
    for (auto& b : homeBtnList) {
        if (b) b->Refresh();
    }
    if (auto* sign = dailySignBtn.Get())
        sign->GetGameObject()->SetActive(tab == 1 && LobbyPorts::Get<DailySignQueries>().IsShowDailySign());
}

void UILobbyPage::UpdateLocalBtn() {
    auto* local = ObjectOf(localBtn);
    if (local == nullptr) return;
    if (CurTabIndex() != 2) {
        local->SetActive(false);
        return;
    }
    const auto& ranking = LobbyPorts::Get<RankingQueries>();
    const int area = ranking.GetOwnerAreaId();
    // An area id below 1 counts as no area and shows the button at once. Otherwise the button
    // shows only while the ranking does not show the cell of that area.
    local->SetActive(area < 1 || !ranking.IsAreaCellShown(area));
}

void UILobbyPage::OnLanguageUpdate() {
    // The lock text is built from a translated string as well, so it has to be rebuilt along with
    // the captions.
    UpdateBtnUnlock();
    for (auto& b : homeBtnList) {
        if (b) b->OnLanguageChanged();
    }
    if (auto* t = tabShopBtnText.Get()) t->SetText(LanguageManager::GetLanguageTxt(16));
    if (auto* t = tabHouseBtnText.Get()) t->SetText(LanguageManager::GetLanguageTxt(8007));
    if (auto* t = tabRankBtnText.Get()) t->SetText(LanguageManager::GetLanguageTxt(4003));
}

// ---- corners and build mode ----

void UILobbyPage::ButtonHide(bool includeTop, bool includeBottom, bool skipAnim) {
    corners_.Hide(includeTop, includeBottom, skipAnim);
}

void UILobbyPage::ButtonShow(bool includeTop, bool includeBottom) {
    corners_.Show(includeTop, includeBottom);
    // The guide check waits until the corners have slid in. It follows each ButtonShow, so leaving
    // build mode can open the guide just as a tab change can.
    eng::StartRoutine(*this, ShowThenCheckGuide());
}

eng::Routine UILobbyPage::ShowThenCheckGuide() {
    co_await eng::WaitForSeconds(LobbyCorners::kInSeconds);
    CheckShowGuide();
}

void UILobbyPage::ActiveProfileBtn(bool active) {
    if (auto* go = ObjectOf(profileBtn)) go->SetActive(active);
}

bool UILobbyPage::IsShowGuide() const {
    return LobbyPorts::Get<BuildHomeQueries>().IsFirstNormalBuildFinish() &&
           GuideController::instance().IsShowGuide(GuideType::BuildLevel1);
}

void UILobbyPage::CheckShowGuide() {
    if (!IsShowGuide()) return;
    PubSubManager::instance().Publish(Ev::TabPageHome_HideFinger);
    GuideController::instance().ShowGuide(GuideType::BuildLevel1);
}

void UILobbyPage::InCleanMode() {
    // Ignored until building is unlocked. Past this point inCleanMode_ tells RemoveView to restore
    // the corners and the profile button if the page closes before OutCleanMode comes.
    if (!SystemUnlock::IsSystemUnlock(SystemUnlockType::Build)) return;
    inCleanMode_ = true;
    ButtonHide(true, true, false);
    ActiveProfileBtn(false);
    if (GetTabPage(1) != nullptr) LobbyPorts::Get<BuildHomeQueries>().InCleanMode();
}

void UILobbyPage::OutCleanMode() {
    // a level starting from an event page: the closing has reset the corners already
    if (levelStarting_ || InLevel()) return;
    inCleanMode_ = false;
    ButtonShow(true, true);
    ActiveProfileBtn(true);
    if (GetTabPage(1) != nullptr) LobbyPorts::Get<BuildHomeQueries>().OutCleanMode();
    // Leaving build mode runs its own chain, not the one for the exit type, so the pop-ups of the
    // opening are not started again here.
    ProcedureCleanMode();
}

// ---- the pop-up chain ----

std::vector<ProcedureStep>& UILobbyPage::ListFor(LevelExitType exitType) {
    // A failed level shares the chain of a left one, so Fail never gets an entry of its own. Each
    // list is built on first use and then reused for later openings.
    const LevelExitType key = exitType == LevelExitType::Fail ? LevelExitType::Exit : exitType;
    auto it = lists_.find(key);
    if (it == lists_.end()) it = lists_.emplace(key, ChainFor(key, context_)).first;
    return it->second;
}

eng::Routine UILobbyPage::ProcedureAll() {
    const LevelExitType exitType = vo ? vo->exitType : LevelExitType::None;
    const LevelType levelType = LevelController::instance().CurLevelType();
    // After a win the screen is blocked for half a second and, for a normal level, the gains are
    // played on the buttons before the chain starts. Other exits, and Easter wins, go straight to
    // the chain.
    if (exitType == LevelExitType::Win && levelType != LevelType::Easter) {
        auto& bus = PubSubManager::instance();
        bus.Publish(Ev::EventId_ScreenBlock);
        co_await eng::WaitForSeconds(0.5f);
        // a build win brings no pass points nor collectibles: nothing to show as gained
        if (levelType == LevelType::Normal) {
            std::vector<eng::RoutineHandle> anims;
            auto play = [&anims](HomeBtn* b, int n) {
                // A missing or hidden button adds no handle, so it cannot hold up the wait below.
                // If nothing plays at all, none_of over the empty list is true and the wait ends.
                if (b != nullptr && b->GetGameObject()->ActiveInHierarchy())
                    anims.push_back(eng::StartRoutine(*b, b->PlayProgressAnim(n)));
            };
            auto& flow = LevelController::instance();
            play(GetHomeBtn(HomeBtnType::Pass), 1);
            if (const int n = flow.GetLevelCollection(1, true); n > 0) play(GetHomeBtn(HomeBtnType::CollectionPersonal), n);
            if (const int n = flow.GetLevelCollection(2, true); n > 0) play(GetHomeBtn(HomeBtnType::CollectionRace), n);
            const auto* running = &anims;
            co_await eng::WaitUntil([running] {
                return std::none_of(running->begin(), running->end(), [](const eng::RoutineHandle& h) { return h.IsRunning(); });
            });
        }
        bus.Publish(Ev::EventId_ScreenUnblock);
    }
    // Must be set before Start: the steps read context_ when they run, and a reused list may have
    // been built during an earlier opening.
    context_.exitType = exitType;
    chain_.Start(ListFor(exitType));
}

void UILobbyPage::ProcedureCleanMode() {
    // No lobby pop-ups are started once a level is running. Otherwise the list is built on first
    // use and kept; an empty one is asked for again next time.
    if (InLevel()) return;
    if (outCleanList_.empty()) outCleanList_ = OutCleanChain(context_);
    chain_.Start(outCleanList_);
}

void UILobbyPage::OnUIBaseRemove(const std::any& data) {
    const auto* removed = std::any_cast<UIData*>(&data);
    // A payload of another type or a null one is ignored. Only panels are passed on, which matches
    // PanelCount: the chain counts that layer alone.
    if (removed == nullptr || *removed == nullptr || (*removed)->LayerType != LayerType::Panel) return;
    chain_.OnPanelRemoved();
}

void UILobbyPage::OnStopProcedure() {
    // Stays set until the next InitView. Leaving build mode in the meantime then returns early, so
    // it cannot start a new chain right after this one was stopped.
    levelStarting_ = true;
    chain_.Stop();
}

}  // namespace Orvane
