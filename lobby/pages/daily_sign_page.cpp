/*
 * Shows the sign-in cycle as a row of cells and passes the two claim buttons on to the controller.
 * InitEvent finds the widgets and fills in what depends on the reward table, and UpdateView then
 * paints what depends on the claim state. The page keeps no claim state of its own: every repaint
 * asks the controller again, so each claim path ends in UpdateView. Callbacks that may run later
 * hold the page weakly.
 */
#include "lobby/pages/daily_sign_page.h"

#include <string>

#include "data/items/item_controller.h"
#include "engine/assets/asset.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/async/cancellation.h"
#include "engine/core/cs_format.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "lobby/pages/page_widgets.h"
#include "lobby/pages/daily_sigin_controller.h"

namespace Orvane {
namespace {

using page_widgets::ButtonAt;
using page_widgets::Show;

namespace tw = eng::tween;
constexpr int kDayText = 22013;
// Resting scale of a reward icon; a claimable one swings between this and kPulseScale.
constexpr float kIconScale = 0.6f;
constexpr float kPulseScale = 0.7f;

DailySiginController& Sign() { return DailySiginController::instance(); }

// The icon lands only while its image still exists.
void SetReward(eng::GameObject* slot, const RewardInfo& reward) {
    // Callers pass the result of a child lookup straight in, so a missing slot is skipped here.
    if (slot == nullptr) return;
    if (eng::GameObject* icon = slot->FindChild("Icon")) {
        eng::Weak<eng::ui::Image> image(icon->GetComponent<eng::ui::Image>());
        ItemController::instance().LoadItemIcon(
            reward.id,
            [image](std::shared_ptr<eng::assets::Sprite> sprite) {
                if (auto* img = image.Get(); img != nullptr && sprite != nullptr) img->SetSpriteName(sprite->Name());
            },
            true);
    }
    if (eng::GameObject* cnt = slot->FindChild("Cnt"))
        if (auto* text = cnt->GetComponent<eng::ui::Text>())
            text->SetText(ItemController::instance().GetItemCountDesc(reward.id, reward.count));
}

// The icons of a cell: its award's, or each reward slot's of the last cell.
std::vector<eng::GameObject*> RewardSlots(eng::GameObject* cell) {
    std::vector<eng::GameObject*> slots;
    // A cell with a Layout gives all of its children, otherwise its single Award. A cell with
    // neither gives an empty list, and the caller's loop does nothing.
    if (eng::GameObject* layout = cell->FindChild("Layout")) {
        for (int k = 0; k < layout->ChildCount(); ++k) slots.push_back(layout->GetChild(k));
    } else if (eng::GameObject* award = cell->FindChild("Award")) {
        slots.push_back(award);
    }
    return slots;
}

}  // namespace

// The lookups come first because the click callbacks need the buttons and FillCells needs
// awardInfo. Each widget is tested before use, so a page without one of them still opens with the
// others working.
void UIDailySignPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    closeBtn = ButtonAt(root, "Panel/CloseBtn");
    normalBtn = ButtonAt(root, "Panel/GetBtn");
    doubleBtn = ButtonAt(root, "Panel/DoubleGetBtn");
    if (eng::GameObject* info = root->FindChild("Panel/Info")) awardInfo = info->GetTransform();
    if (closeBtn) closeBtn->SetClickCallback([this] { OnCloseBtnClick(); });
    if (normalBtn) normalBtn->SetClickCallback([this] { OnNormalBtnClick(); });
    if (doubleBtn) doubleBtn->SetClickCallback([this] { OnDoubleBtnClick(); });
    // The day labels are the text rewritten on a language change; cells and rewards are left
    // alone.
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Language_Update, *this,
                                       PlainHandler(this, &UIDailySignPage::WriteDayTexts));
    FillCells();
}

// Returns null without an awardInfo or for an index outside its children. The loops in this file
// stay below ChildCount, which is why they use the result untested.
eng::GameObject* UIDailySignPage::Cell(int i) const {
    if (awardInfo == nullptr || i < 0 || i >= awardInfo->ChildCount()) return nullptr;
    return awardInfo->GetChild(i)->GetGameObject();
}

// Writes each day's rewards into its cell, where cell i belongs to day i + 1. A Layout grows to
// fit: with one slot and two rewards, the first uses the slot and the second gets a copy of it.
// Slots made earlier count as children, so another call would reuse them.
void UIDailySignPage::FillCells() {
    if (awardInfo == nullptr) return;
    const int count = awardInfo->ChildCount();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* cell = Cell(i);
        const std::vector<RewardInfo> rewards = DailySiginController::DayRewards(i + 1);
        if (rewards.empty()) continue;  // a day without rewards shows its empty cell
        if (eng::GameObject* layout = cell->FindChild("Layout")) {
            for (std::size_t k = 0; k < rewards.size(); ++k) {
                if (static_cast<int>(k) >= layout->ChildCount() && layout->ChildCount() > 0) {
                    eng::Instantiate(*layout->GetChild(0), layout, false);
                }
                SetReward(layout->GetChild(static_cast<int>(k)), rewards[k]);
            }
        } else {
            // A cell without a Layout has room for one reward and shows the first of its day.
            SetReward(cell->FindChild("Award"), rewards.front());
        }
    }
    WriteDayTexts();
}

void UIDailySignPage::WriteDayTexts() {
    if (awardInfo == nullptr) return;
    for (int i = 0; i < awardInfo->ChildCount(); ++i)
        if (eng::GameObject* day = Cell(i)->FindChild("Day/Text"))
            if (auto* text = day->GetComponent<eng::ui::Text>())
                text->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(kDayText), i + 1));
}

void UIDailySignPage::InitView() {
    UIBase::InitView();
    UpdateView();
    OnDepthChanged();
}

// Sets the grey effect in both directions, so a button that becomes usable again also gets its
// colour back.
void UIDailySignPage::SetButton(AButton* button, bool interactable) {
    if (button == nullptr) return;
    button->SetInteractable(interactable);
    if (auto* image = button->GetGameObject()->GetComponent<eng::ui::Image>()) {
        image->Effects().grey = !interactable;
        image->Effects().greyFactor = interactable ? 0.0f : 1.0f;
    }
}

// Repaints every cell from two numbers: s, the last day taken, and d, the current day. Cells below
// s are marked as had, those from s up to but not including d are claimable, and the rest stay
// plain. With s = 3 and d = 4, cells 0 to 2 are had, cell 3 is claimable and cells 4 to 6 are
// plain; with s = d nothing is claimable.
void UIDailySignPage::UpdateView() {
    if (awardInfo == nullptr) return;
    const int s = Sign().LastSignDay();
    const int d = Sign().CurDay();
    for (int i = 0; i < awardInfo->ChildCount(); ++i) {
        eng::GameObject* cell = Cell(i);
        // All marks are cleared first, so a cell that was claimable before a claim does not keep
        // its old look.
        Show(cell->FindChild("Select"), false);
        Show(cell->FindChild("Had"), false);
        eng::ui::Image* bg = nullptr;
        if (eng::GameObject* o = cell->FindChild("Bg")) bg = o->GetComponent<eng::ui::Image>();
        if (bg != nullptr) bg->Effects().shinePlaying = false;
        const bool claimable = i >= s && i < d;
        if (i < s) {
            Show(cell->FindChild("Had"), true);
        } else if (i < d) {
            Show(cell->FindChild("Select"), true);
            if (bg != nullptr) {
                bg->Effects().shine = true;
                bg->Effects().shinePlaying = true;
            }
        }
        for (eng::GameObject* slot : RewardSlots(cell)) {
            if (eng::GameObject* icon = slot->FindChild("Icon")) {
                eng::Transform* t = icon->GetTransform();
                // The pulse loops without end, so the old one must be stopped before the scale is
                // reset. Otherwise it would go on writing the scale of a claimed day, and each
                // repaint would add another tween to the same icon.
                tw::Kill(t);
                t->SetLocalScale(glm::vec3(kIconScale));
                if (claimable)
                    tw::Scale(t, kPulseScale, 0.5f).SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo);
            }
        }
        // the glow sits in the cell, and in each reward slot of the last cell
        Show(cell->FindChild("effect"), claimable);
        if (eng::GameObject* layout = cell->FindChild("Layout"))
            for (int k = 0; k < layout->ChildCount(); ++k) Show(layout->GetChild(k)->FindChild("effect"), claimable);
    }
    // The buttons follow the controller's own answers, not the cell ranges: after a free claim no
    // cell is claimable, yet the double can still be open.
    SetButton(normalBtn, Sign().IsCanGetAward());
    SetButton(doubleBtn, Sign().IsCanDouble());
}

// The callback repaints after a granted claim, and the direct call covers a refused one, where the
// callback does not run. Painting twice does no harm because UpdateView rebuilds the whole look.
void UIDailySignPage::OnNormalBtnClick() {
    eng::Weak<UIDailySignPage> self(this);
    Sign().GetAllAward(false, [self] {
        if (UIDailySignPage* page = self.Get()) page->UpdateView();
    });
    UpdateView();
}

void UIDailySignPage::OnDoubleBtnClick() {
    eng::Weak<UIDailySignPage> self(this);
    NimbetSDK::instance().ShowReward(
        kAdPlacement,
        [self] {
            // The claim happens only inside the reward callback, not on the click. It goes to the
            // controller without touching the page; just the repaints need the page to be alive.
            Sign().GetAllAward(true, [self] {
                if (UIDailySignPage* page = self.Get()) page->UpdateView();
            });
            if (UIDailySignPage* page = self.Get()) page->UpdateView();
        },
        nullptr, eng::CancellationToken::OnDestroy(*this));
}

void UIDailySignPage::OnCloseBtnClick() {
    // Only the free claim is made on closing, so no ad starts here. It comes before Close()
    // because it repaints the page's widgets.
    if (Sign().IsCanGetAward()) OnNormalBtnClick();
    Close();
}

}  // namespace Orvane
