/*
 * Runs a page with two tabbed recycling lists of homes, one for the normal kind and one for the
 * time-limited kind, plus a start button. InitEvent finds the widgets and wires the callbacks
 * once; InitView fills the texts, takes the tab from the home controller and schedules a delayed
 * step for that showing. Choosing a tab binds the rows of its list and then switches which list
 * shows. Rows refer to entries the controller owns, so Update compares what was bound with what
 * the controller holds now and binds again when they differ.
 */
#include "lobby/build/ui_home_show_page.h"

#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/a_button.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/home_widgets.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

namespace tw = eng::tween;
using Track = GameTrackEventConfig;

constexpr int kTitle = 8010;
constexpr int kStart = 25;
constexpr int kTimeLimitTab = 8032;
constexpr int kClassicTab = 8033;

using home_widgets::Homes;
using home_widgets::SetText;
using home_widgets::Show;

}  // namespace

FSBuildHomeItem* FSBuildHomeScroller::CellAt(int index) const {
    eng::GameObject* cell = CellFor(index);
    return cell != nullptr ? cell->GetComponent<FSBuildHomeItem>() : nullptr;
}

void UIHomeShowPage::InitEvent() {
    UIBase::InitEvent();
    // A second pass would append the same toggles again and add more listeners to them, so the
    // wiring runs once per page object.
    if (isInit) return;
    isInit = true;
    eng::GameObject* root = GetGameObject();
    auto text = [root](const char* path) { return home_widgets::TextAt(root, path); };
    // A missing node or component gives null here, which is why the list pointers are checked
    // before use further down.
    auto list = [root](const char* path) -> FSBuildHomeScroller* {
        eng::GameObject* o = root->FindChild(path);
        return o ? o->GetComponent<FSBuildHomeScroller>() : nullptr;
    };
    FsBuildHomeScroller = list("bg/Scroll View");
    FsBuildTimeLimitHomeScroller = list("bg/TimeLimitScroll");
    closeBtn = home_widgets::ButtonAt(root, "closeBtn");
    startBtn = home_widgets::ButtonAt(root, "StartBtn");
    titletext = text("titleBg/titletext");
    continuetext = text("StartBtn/Text1");
    limitTimeText = text("tab/TimeLimitBtn/Nomal/Text1");
    limitTimeTextLight = text("tab/TimeLimitBtn/Light/Text1");
    classicsText = text("tab/ClassicsBtn/Nomal/Text1");
    classicsTextLight = text("tab/ClassicsBtn/Light/Text1");
    // Toggles are gathered in child order and children without one are skipped. The resulting
    // index is paired with tabTypeAry, so reordering the tabs under this node changes which kind
    // they select.
    if (eng::GameObject* o = root->FindChild("tab")) {
        tabTrans = o->GetTransform();
        for (int i = 0; i < tabTrans->ChildCount(); ++i)
            if (auto* t = tabTrans->GetChild(i)->GetGameObject()->GetComponent<eng::ui::Toggle>()) toggles.push_back(t);
    }
    if (closeBtn) closeBtn->SetClickCallback([this] { Close(); });

    BindNormalRows();
    if (FsBuildHomeScroller) FsBuildHomeScroller->SetPosition(0.0f);
    if (startBtn) startBtn->SetClickCallback([this] { OnStart(); });
    if (FsBuildTimeLimitHomeScroller) {
        // Keeps the padding the list came with before BindTimeLimitRows replaces it; without this
        // copy a list growing from one row to two could not get its usual head back.
        limitPadding_ = FsBuildTimeLimitHomeScroller->PaddingHead();
        FsBuildTimeLimitHomeScroller->SetPosition(0.0f);
    }
    for (std::size_t i = 0; i < toggles.size() && i < std::size(tabTypeAry); ++i) {
        const auto type = static_cast<BuildType>(tabTypeAry[i]);
        toggles[i]->OnValueChanged().AddListener(eng::Delegate<void(bool)>(
            [this, type](bool on) {
                // The toggle that goes off reports too, with false; acting on that would select
                // the tab being left.
                if (on) OnTabSelected(type);
            },
            this, i));
    }
}

void UIHomeShowPage::InitView() {
    UIBase::InitView();
    SetText(titletext, kTitle);
    SetText(continuetext, kStart);
    SetText(limitTimeText, kTimeLimitTab);
    SetText(limitTimeTextLight, kTimeLimitTab);
    SetText(classicsText, kClassicTab);
    SetText(classicsTextLight, kClassicTab);
    UpdateTabState();
    // The weak pointer covers a destroyed page and the number covers a reused one. If showing 1 is
    // followed by showing 2 within the delay, the first callback compares 2 with 1 and returns.
    const int showing = ++showing_;
    eng::Weak<UIHomeShowPage> self(this);
    // This branch returns before the 0.5 s step is scheduled, since that step could bring the
    // time-limited list back over the button the guide needs.
    if (Homes().IsFirstNormalBuildFinish() && GuideController::instance().IsShowGuide(GuideType::BuildLevel2)) {
        tw::DelayedCall(0.3f, [self, showing] {
            UIHomeShowPage* page = self.Get();
            if (page == nullptr || page->showing_ != showing) return;
            // the tab that lights up is the list that shows
            for (std::size_t i = 0; i < page->toggles.size() && i < std::size(tabTypeAry); ++i)
                page->toggles[i]->SetIsOnWithoutNotify(static_cast<BuildType>(tabTypeAry[i]) == BuildType::Normal);
            // Setting the toggles without notifying runs no listener, so the list switch is called
            // by hand.
            page->OnTabSelected(BuildType::Normal);
            // the step needs its button on screen; without it the step waits for a later showing
            AButton* target = page->GetGuideButton();
            if (target != nullptr && target->GetGameObject()->ActiveInHierarchy())
                GuideController::instance().ShowGuide(GuideType::BuildLevel2);
        }, false, this);
        return;
    }
    tw::DelayedCall(0.5f, [self, showing] {
        UIHomeShowPage* page = self.Get();
        if (page == nullptr || page->showing_ != showing) return;
        // Selecting the time-limited tab binds its rows again without a version check, so the
        // lone-row padding is worked out anew from the view size at this moment.
        if (Homes().CurBuildHomeType() == BuildType::TimeLimit) page->OnTabSelected(BuildType::TimeLimit);
    }, false, this);
}

void UIHomeShowPage::UpdateTabState() {
    const BuildType cur = Homes().CurBuildHomeType();
    for (std::size_t i = 0; i < toggles.size() && i < std::size(tabTypeAry); ++i)
        toggles[i]->SetIsOnWithoutNotify(static_cast<BuildType>(tabTypeAry[i]) == cur);
    OnTabSelected(cur);
}

// Changes what is displayed and leaves the toggles and the controller's current kind as they are,
// so browsing a tab does not change which kind is being built.
void UIHomeShowPage::OnTabSelected(BuildType type) {
    const bool normal = type == BuildType::Normal;
    // the rows are bound before the list shows: a shown cell refreshes from its entry
    if (normal) BindNormalRows();
    else if (FsBuildTimeLimitHomeScroller != nullptr) BindTimeLimitRows();
    Show(FsBuildHomeScroller, normal);
    Show(FsBuildTimeLimitHomeScroller, !normal);
    Show(classicsTextLight, normal);
    Show(limitTimeTextLight, !normal);
}

// Address and count together identify the bound list, which is cheap enough to compare in every
// Update. A field changed inside an entry causes no new binding; the cells see it through the
// pointer when they refresh.
void UIHomeShowPage::BindNormalRows() {
    auto& entries = Homes().GetBuildHomeDataProgress(BuildType::Normal);
    // the rows point into the record's list: bound again only if that list was rebuilt
    if (FsBuildHomeScroller == nullptr || (boundEntries_ == entries.data() && boundCount_ == entries.size())) return;
    boundEntries_ = entries.data();
    boundCount_ = entries.size();
    std::vector<FSBuildHomeItemData> rows;
    for (BuildHomeDataProess& entry : entries) rows.push_back({&entry, this});
    FsBuildHomeScroller->UpdateData(std::move(rows));
}

// A hidden list is passed over here; OnTabSelected brings it up to date before it shows again.
void UIHomeShowPage::Update() {
    // the rows point into the controller's lists; when those are made again the rows follow
    // at once instead of reading entries that are gone
    if (FsBuildHomeScroller != nullptr && FsBuildHomeScroller->GetGameObject()->ActiveSelf()) BindNormalRows();
    if (FsBuildTimeLimitHomeScroller != nullptr && FsBuildTimeLimitHomeScroller->GetGameObject()->ActiveSelf() &&
        boundLimitVersion_ != Homes().TimeLimitListVersion())
        BindTimeLimitRows();
}

// Needs the time-limited list to exist: both callers check for null first. The page keeps its own
// vector of rows, and showView is filled in on that one.
void UIHomeShowPage::BindTimeLimitRows() {
    boundLimitVersion_ = Homes().TimeLimitListVersion();
    timeLimitItemDataList = Homes().TimeLimitItemDataList();
    for (FSBuildHomeItemData& row : timeLimitItemDataList) row.showView = this;
    // a lone row stands a little below the top of the view instead of at its head
    float padding = limitPadding_;
    if (timeLimitItemDataList.size() < 2) {
        const auto* view = eng::ui::AsRect(FsBuildTimeLimitHomeScroller->GetTransform());
        // Puts the middle of the row at 22% of the view's height. With a view 1000 high and cells
        // of 200 the padding is 220 - 100 = 120; with cells of 500 it would be 220 - 250 = -30,
        // which the next line raises to 0.
        padding = kLonelyRowPosition * view->Size().y - FsBuildTimeLimitHomeScroller->CellSize() / 2.0f;
        if (padding < 0.0f) padding = 0.0f;
    }
    // the new rows go in before the padding: setting it rebinds the cells, which must not read
    // the old rows, whose entries the controller has already dropped
    FsBuildTimeLimitHomeScroller->UpdateData(timeLimitItemDataList);
    FsBuildTimeLimitHomeScroller->SetPaddingHead(padding);
}

// A button returned from here may still be inactive, so InitView also checks ActiveInHierarchy
// before it starts the guide.
AButton* UIHomeShowPage::GetGuideButton() const {
    if (FsBuildHomeScroller == nullptr) return nullptr;
    FSBuildHomeItem* first = FsBuildHomeScroller->CellAt(0);
    return first != nullptr ? first->LevelStartBtn() : nullptr;
}

// A refused start leaves the page open and sends no event, so the tracked clicks are those that
// started a level.
void UIHomeShowPage::OnStart() {
    if (!LevelController::instance().LevelStart(false)) return;
    Close();
    GameTrackEvent::TrackEvent(Track::Start_Button_click, TrackProperties{{"button_type", 0}});
}

}  // namespace Orvane
