/*
 * Fills one row of the home list and answers its buttons. UpdateContent stores the row's data,
 * BindCfg looks up the config, and UpdateUI turns the home's facts into a HomeRowState that
 * decides which buttons show and whether the icon is grey. The time-limited row replaces BindCfg,
 * Facts and the two obtain handlers and reuses the rest. BindCfg must run before UpdateUI, because
 * Facts reads what it leaves in cfg_ and, for limited rows, in isHaveBuild. Click handlers read
 * the row's fields at the click, so a reused cell acts for the home it shows now.
 */
#include "lobby/build/fs_build_home_item.h"

#include <string>

#include "data/config/global_config.h"
#include "data/homebuild/build_progress.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_config.h"
#include "framework/widgets/a_button.h"
#include "lobby/build/home_widgets.h"
#include "lobby/build/ui_home_show_page.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using GameConfig::BuildType;

// Language rows for the labels and tips. kLocked serves the wejiesuo_ label, the weiHuode_ label
// and the tip in OnObtain, so changing it changes all three.
constexpr int kReward = 2;
constexpr int kView = 28;
constexpr int kLocked = 29;
constexpr int kBuild = 8009;
constexpr int kObtain = 18;
constexpr int kLevelStart = 71;
constexpr int kLevelWon = 72;
constexpr int kLevelWonTip = 74;

using home_widgets::Homes;
using home_widgets::SetText;
using home_widgets::Show;

// Switches off the direct children only. UpdateUI calls it before showing what the new state asks
// for; without it a reused cell would keep the previous home's button beside the new one.
void HideChildren(eng::GameObject* parent) {
    if (parent == nullptr) return;
    eng::Transform* t = parent->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(false);
}

// The config keeps the name's language row as text: "1203" gives 1203. Empty, non-numeric or
// out-of-range text makes stoi throw, which ends as 0 here instead of breaking the whole list.
int NameId(const GameConfig::Game_BuildCfg& row) {
    try {
        return std::stoi(row.Name);
    } catch (...) {
        return 0;
    }
}

}  // namespace

void FSBuildHomeItem::Initialize() {
    eng::GameObject* root = GetGameObject();
    auto go = [root](const char* path) { return root->FindChild(path); };
    auto text = [root](const char* path) { return home_widgets::TextAt(root, path); };
    auto button = [root](const char* path) { return home_widgets::ButtonAt(root, path); };
    // Without this object homeIcon_ stays null, and UpdateUI then draws nothing for the row. The
    // other widgets are optional and are checked where they are used.
    if (eng::GameObject* icon = go("homeIcon")) {
        homeIcon_ = icon->GetComponent<eng::ui::Image>();
        homeIconEffect_ = icon->GetComponent<eng::ui::GreyEffect>();
    }
    titleText_ = text("TitleText");
    progressParent_ = go("progressParent");
    progressText_ = text("progressParent/progressText");
    if (eng::GameObject* p = go("progressParent/progress")) progress_ = p->GetComponent<eng::ui::Image>();
    btns_ = go("Btns");
    rewardBtn_ = button("Btns/rewardBtn");
    jianzaoBtn_ = button("Btns/jianzaoBtn");
    chakanBtn_ = button("Btns/chakanBtn");
    wejiesuo_ = go("Btns/wejiesuo");
    huode_ = button("Btns/huode");
    weiHuode_ = button("Btns/weiHuode");
    jiangli_ = text("Btns/rewardBtn");
    chakan_ = text("Btns/chakanBtn");
    jianzao_ = text("Btns/jianzaoBtn");
    weijiesuo_ = text("Btns/wejiesuo");
    huodeText_ = text("Btns/huode");
    weiHuodeText_ = text("Btns/weiHuode");
    levelBtn_ = go("LevelBtn");
    levelLockBtn_ = button("LevelBtn/levelLockBtn");
    levelStartBtn_ = button("LevelBtn/levelStartBtn");
    levelPassBtn_ = button("LevelBtn/levelPassBtn");
    levelLockText_ = text("LevelBtn/levelLockBtn");
    levelStartText_ = text("LevelBtn/levelStartBtn");
    levelPassText_ = text("LevelBtn/levelPassBtn");

    if (rewardBtn_)
        rewardBtn_->SetClickCallback([this] {
            // The reward callback can run after this row is gone, so it holds a weak reference and
            // does nothing once the row has been destroyed.
            eng::Weak<FSBuildHomeItem> self(this);
            if (data_.BuildHomeDataProess == nullptr) return;
            Homes().GetReward(data_.BuildHomeDataProess->Group, Type(), [self] {
                if (FSBuildHomeItem* row = self.Get()) row->UpdateUI();
            });
        });
    // Both buttons share one handler, as building and viewing each jump to the home.
    for (AButton* b : {jianzaoBtn_, chakanBtn_})
        if (b) b->SetClickCallback([this] { OnBuildOrView(); });
    if (levelStartBtn_)
        levelStartBtn_->SetClickCallback([this] {
            if (data_.BuildHomeDataProess == nullptr) return;
            // The page closes only when the level reports that it started; otherwise the list
            // stays open.
            if (LevelController::instance().BuildLevelStart(data_.BuildHomeDataProess->Group)) ClosePage();
        });
    if (levelLockBtn_)
        levelLockBtn_->SetClickCallback([this] {
            // The tip is looked up at the click, so it follows the state_ of the latest UpdateUI
            // and not the one at Initialize.
            OpenPageByName(UIConfig::UITipsPage, LanguageManager::GetLanguageTxt(state_.levelLockTip));
        });
    if (levelPassBtn_)
        levelPassBtn_->SetClickCallback(
            [] { OpenPageByName(UIConfig::UITipsPage, LanguageManager::GetLanguageTxt(kLevelWonTip)); });
    if (huode_) huode_->SetClickCallback([this] { OnObtain(); });
    if (weiHuode_) weiHuode_->SetClickCallback([this] { OnCannotObtain(); });
}

void FSBuildHomeItem::OnEnable() {
    ListCell::OnEnable();
    // A cell can be enabled before it has content; UpdateUI then returns at its null checks. Later
    // enables redraw with the cfg_ bound by the last UpdateContent.
    UpdateUI();
}

void FSBuildHomeItem::UpdateContent(const FSBuildHomeItemData& itemData) {
    data_ = itemData;
    BindCfg();
    UpdateUI();
}

void FSBuildHomeItem::BindCfg() {
    cfg_ = data_.BuildHomeDataProess ? Homes().GetRewardCfgByGroup(data_.BuildHomeDataProess->Group, Type()) : nullptr;
}

// Expects a non-null progress entry and a buildLevelCfg_ already looked up for this group;
// UpdateUI sees to both before it calls.
HomeRowFacts FSBuildHomeItem::Facts(int group) {
    const BuildHomeDataProess& e = *data_.BuildHomeDataProess;
    HomeRowFacts f;
    f.complete = e.isComplete == 1;
    f.rewarded = e.isGetReward == 1;
    f.hasReward = cfg_ != nullptr && cfg_->IsHasReward();
    f.workable = Homes().IsUnlockByGroup(group, Type());
    f.hasBuildLevel = buildLevelCfg_ != nullptr;
    f.buildLevelWon = LevelController::instance().IsBuildLevelFinish(group);
    return f;
}

AButton* FSBuildHomeItem::ActionButton(HomeRowAction action) const {
    switch (action) {
        case HomeRowAction::Reward: return rewardBtn_;
        case HomeRowAction::Build: return jianzaoBtn_;
        case HomeRowAction::View: return chakanBtn_;
        case HomeRowAction::Obtain: return huode_;
        case HomeRowAction::CannotObtain: return weiHuode_;
        // Locked has no button to press: UpdateUI shows the wejiesuo_ object for it instead.
        case HomeRowAction::Locked: return nullptr;
    }
    return nullptr;
}

void FSBuildHomeItem::UpdateUI() {
    // Leaves the row as it was when data, config or icon is missing, so nothing below has to check
    // them again.
    if (data_.BuildHomeDataProess == nullptr || cfg_ == nullptr || homeIcon_ == nullptr) return;
    const int group = data_.BuildHomeDataProess->Group;
    homeIcon_->SetSpriteName("Build/" + cfg_->icon);
    if (titleText_) titleText_->SetText(LanguageManager::GetLanguageTxt(NameId(*cfg_)));
    const float p = GetProgress(*data_.BuildHomeDataProess, Type());
    if (progressText_) progressText_->SetText(ProgressText(p));
    if (progress_) progress_->SetFillAmount(p);

    // Must come before Facts, which takes hasBuildLevel from this pointer; in the other order a
    // reused cell would judge by the previous home's level.
    buildLevelCfg_ = GlobalConfig::GetNonNormalLevelCfg(group, LevelType::Build);
    state_ = HomeRowStateOf(Facts(group));

    HideChildren(btns_);
    if (homeIconEffect_) {
        homeIconEffect_->SetGrey(state_.grey);
        homeIconEffect_->SetFactor(state_.grey ? 1.0f : 0.0f);
    }
    Show(progressParent_, state_.showProgress);
    if (AButton* b = ActionButton(state_.action)) Show(b, true);
    // ActionButton returned null for this action, so the locked marker is shown separately.
    if (state_.action == HomeRowAction::Locked) Show(wejiesuo_, true);
    SetText(jiangli_, kReward);
    SetText(chakan_, kView);
    SetText(weijiesuo_, kLocked);
    SetText(jianzao_, kBuild);
    SetText(huodeText_, kObtain);
    SetText(weiHuodeText_, kLocked);

    HideChildren(levelBtn_);
    Show(levelLockBtn_, state_.level == HomeRowLevel::Lock);
    Show(levelStartBtn_, state_.level == HomeRowLevel::Start);
    Show(levelPassBtn_, state_.level == HomeRowLevel::Pass);
    SetText(levelLockText_, state_.levelLockText);
    SetText(levelStartText_, kLevelStart);
    SetText(levelPassText_, kLevelWon);
}

void FSBuildHomeItem::OnBuildOrView() {
    if (data_.BuildHomeDataProess == nullptr) return;
    // Copied up front, so the calls below all work on the same group and type even if the row is
    // given other data meanwhile.
    const int group = data_.BuildHomeDataProess->Group;
    const BuildType type = Type();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_In_CleanMode);
    Homes().ChangeCurBuildType(type);
    Homes().JumpByGroup(group, type);
    ClosePage();
}

void FSBuildHomeItem::ClosePage() {
    // The cast is unchecked: showView has to be a UIHomeShowPage or null, and null closes nothing.
    if (auto* page = static_cast<UIHomeShowPage*>(data_.showView)) page->Close();
}

// ---- time-limited rows ----

void FSBuildLimitHomeItem::BindCfg() {
    // Reset first, so a row without data does not keep the previous home's config; UpdateUI then
    // stops at its null check.
    cfg_ = nullptr;
    if (data_.BuildHomeDataProess == nullptr) return;
    const int group = data_.BuildHomeDataProess->Group;
    cfg_ = Homes().GetBuildCfgFromShowList(group);
    isHaveBuild = Homes().IsHaveTimeLimtBuild(group);
    // IsUnlockByGroup counts a missing time-limited entry as workable, so owning the home is asked
    // first; otherwise a home not obtained would read as unlocked.
    isUnLock = isHaveBuild && Homes().IsUnlockByGroup(group, Type());
}

HomeRowFacts FSBuildLimitHomeItem::Facts(int group) {
    HomeRowFacts f = FSBuildHomeItem::Facts(group);
    const auto [now, reachable] = Homes().GetLimitTimeInfo(group);
    // Kept in a member because OnObtain needs it at a later click. It is only as fresh as the last
    // UpdateUI.
    isTimeLimitUnlock = reachable;
    f.timeLimited = true;
    f.obtained = isHaveBuild;
    // cfg_ is read without a check here, since UpdateUI returns before Facts when it is null.
    f.onlyInWindow = cfg_->LimitBuyType == 1;
    f.inWindow = now;
    return f;
}

void FSBuildLimitHomeItem::OnObtain() {
    if (cfg_ == nullptr) return;
    // Not reachable yet: the tip opens over the list, which stays open.
    if (!isTimeLimitUnlock) {
        OpenPageByName(UIConfig::UITipsPage2, LanguageManager::GetLanguageTxt(kLocked));
        return;
    }
    // An empty GetPage falls back to FestivalPage. The name is copied into a local, so opening the
    // page after ClosePage does not depend on this row or its config.
    const std::string page = cfg_->GetPage.empty() ? std::string("FestivalPage") : cfg_->GetPage;
    ClosePage();
    OpenPageByName(page);
}

void FSBuildLimitHomeItem::OnCannotObtain() {
    if (cfg_ == nullptr) return;
    OpenPageByName(UIConfig::UITipsPage2, LanguageManager::GetLanguageTxt(cfg_->LimitTip));
}

}  // namespace Orvane
