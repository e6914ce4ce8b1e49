/*
 * Shows the bank's saved amount and counts the pending coins in on top of it, then hands those
 * coins to the bank and decides whether the two offers can be bought. InitEvent finds the child
 * widgets and wires the callbacks. InitView then runs at a showing and starts the countdown and
 * two tweens, one for the label and one for the bar. The bar's completion calls Sync and then
 * ButtonCheck, so the buttons stay off while coins are counting. A successful purchase ends in
 * Collect, and the countdown's end in Close.
 */
#include "shop/piggy/ui_deposit_page.h"

#include <algorithm>
#include <any>
#include <utility>

#include "data/config/config_data.h"
#include "data/sdk/game_track_event.h"
#include "engine/core/cs_format.h"
#include "engine/loop/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "framework/lang/language_manager.h"
#include "lobby/home/lobby_page_vo.h"
#include "shop/piggy/deposit_controller.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

using reward_pages::Child;
using reward_pages::ChildComponent;

constexpr int kEnglish = 2;

DepositController& Bank() { return DepositController::instance(); }

// Does nothing for a null object or one whose transform is not a RectTransform, so Place can pass
// handles that found no child.
void PlaceAt(eng::GameObject* go, glm::vec2 pos) {
    if (auto* rect = go ? dynamic_cast<eng::ui::RectTransform*>(go->GetTransform()) : nullptr)
        rect->SetAnchoredPosition(pos);
}

}  // namespace

// The path strings must match the child names in the page's template exactly, spelling included.
// Widgets are held weakly and tested at each use, so an absent child only drops its own part of
// the page.
void UIDepositPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    fill = ChildComponent<eng::ui::Image>(root, "Progesss/ProgesssVal");
    count = ChildComponent<eng::ui::Text>(root, "Progesss/val");
    BindOffer(collect, "CollectBtn/Purchase_Btn", DepositController::kCollectId);
    BindOffer(collectDouble, "CollectDoubleBtn/Purchase_Btn", DepositController::kCollectDoubleId);
    closeBtn = ChildComponent<AButton>(root, "closeBtn");
    if (auto* b = closeBtn.Get()) b->SetClickCallback([this] { Close(); });
    collectGrey = ChildComponent<eng::ui::GreyEffect>(root, "CollectBtn");
    collectDoubleGrey = ChildComponent<eng::ui::GreyEffect>(root, "CollectDoubleBtn");
    x2Grey = ChildComponent<eng::ui::GreyEffect>(root, "CollectDoubleBtn/img_x2");
    shining = Child(root, "shining");
    timeItem = ChildComponent<eng::ui::CountdownLabel>(root, "TimeItem");
    tips = Child(root, "Tips");
}

// Leaves the offer's handles empty when the button is absent; SetButtons and InitView then pass
// over that offer.
void UIDepositPage::BindOffer(Offer& offer, const char* path, int shopId) {
    eng::GameObject* button = Child(GetGameObject(), path);
    if (button == nullptr) return;
    offer.button = button->GetComponent<AButton>();
    // the shop's buy button, on the template's button: it shows the price and buys
    auto* prop = button->GetComponent<PurchaseProp>();
    // Reuses a PurchaseProp already on the button, so one button does not end up with two.
    if (prop == nullptr) prop = button->AddComponent<PurchaseProp>();
    prop->price = ChildComponent<eng::ui::Text>(button, "Price");
    offer.prop = prop;
    auto& table = GameConfig::ConfigData::game_shop;
    prop->SetData(table ? table->GetById(shopId) : nullptr, kScene);
    // The purchase may finish after the page is gone, so the callback holds it weakly.
    // AfterCollect must run either way: through Collect while the page lives, directly otherwise.
    eng::Weak<UIDepositPage> self(this);
    // runs after the purchase's commit, whose completion has already broken the bank
    prop->SetSuccessCB([self](const GameConfig::Game_ShopCfg&) {
        if (self) {
            self->Collect();
        } else {
            Bank().AfterCollect();
        }
    });
}

// The page closes first, so the payload's OnClosed has run by the time AfterCollect starts.
void UIDepositPage::Collect() {
    Close();
    Bank().AfterCollect();
}

void UIDepositPage::InitView() {
    UIBase::InitView();
    // Cleared first so that a showing without a payload cannot reuse the last one's. The pointer
    // form of any_cast gives null, not an exception, when the data is empty or of another type.
    vo = nullptr;
    if (const auto* payload = std::any_cast<std::shared_ptr<UIDepositPageVo>>(&Data())) vo = *payload;
    if (vo) {
        GameTrackEvent::TrackEvent("Pig_Popup_show", TrackProperties{{"show_type", vo->openTrackEvent}});
        GameTrackEvent::TrackEventPurchaseShow({DepositController::kCollectId, DepositController::kCollectDoubleId},
                                               kScene);
    }
    if (auto* label = timeItem.Get()) {
        eng::Weak<UIDepositPage> self(this);
        label->StartWithEndTime(Bank().EndResetTime(), [self] {
            if (self) self->Close();
        }, true);
    }
    // Repeated at each showing because the language may have changed since the last one.
    Place();
    // the store's prices may have come since the page last showed
    for (Offer* offer : {&collect, &collectDouble})
        if (auto* prop = offer->prop.Get()) prop->UpdateView();
    turning_ = true;

    const int start = Bank().Process();
    const int pending = Bank().CacheProcess();
    const int full = Bank().FullVal;
    // The label stops at full though the bank may hold more: 40 saved and 20 pending of 50 counts
    // from 40 to 50, while the bank ends up with 60.
    const int end = std::min(start + pending, full);
    // At least 1, so a full value of 0 does not divide by zero.
    const float fullF = static_cast<float>(std::max(full, 1));
    SetButtons(false);
    // Tweens left from an earlier showing would otherwise go on writing to the same label and bar.
    countTween_.Kill();
    fillTween_.Kill();
    // With nothing to count in there is no tween to wait for, so the final state is written and
    // the buttons are checked at once.
    if (pending <= 0) {
        WriteCount(end, full);
        if (auto* img = fill.Get()) img->SetFillAmount(static_cast<float>(start + pending) / fullF);
        ButtonCheck();
        return;
    }
    // A bank already past full starts at the cap: 60 saved of 50 gives 50, so the label never
    // counts downwards.
    const int from = std::min(start, end);
    WriteCount(from, full);
    eng::Weak<UIDepositPage> self(this);
    // Getter and setter share this value and outlive InitView, so it sits on the heap and not in a
    // local.
    auto shown = std::make_shared<int>(from);
    countTween_ = eng::tween::To<int>([shown] { return *shown; },
                                      [self, shown, full](int v) {
                                          *shown = v;
                                          if (self) self->WriteCount(v, full);
                                      },
                                      end, duration, this);
    if (auto* img = fill.Get()) {
        img->SetFillAmount(static_cast<float>(from) / fullF);
        // The target is not capped as the label's is: 60 of 50 asks for 1.2. Sync comes before
        // ButtonCheck so that CanCollect is asked after the pending coins were handed over.
        fillTween_ = eng::ui::tweens::FillAmount(img, static_cast<float>(start + pending) / fullF, duration).OnComplete([self] {
            if (!self) return;
            Bank().Sync();
            self->ButtonCheck();
        });
    } else {
        // Without a bar there is no completion to wait for, so the coins are handed over
        // immediately.
        Bank().Sync();
        ButtonCheck();
    }
}

// Sync and the button check hang on fillTween_, so completing the count alone would leave the
// coins pending.
void UIDepositPage::FinishFill() {
    countTween_.Complete();
    fillTween_.Complete();
}

void UIDepositPage::Place() {
    const bool english = LanguageManager::LanguageId() == kEnglish;
    if (auto* t = timeItem.Get()) PlaceAt(t->GetGameObject(), english ? glm::vec2(166, 76) : glm::vec2(110, 76));
    PlaceAt(tips.Get(), english ? glm::vec2(-109, 77) : glm::vec2(-150, 77));
}

// Scaling by the fixed step keeps the speed independent of the step's length: 0.02 s turns the
// shine 2 degrees.
void UIDepositPage::FixedUpdate() {
    if (!turning_) return;
    if (auto* shine = shining.Get())
        shine->GetTransform()->Rotate(glm::vec3(0, 0, 1), kShineDegreesPerSecond * eng::Time::FixedDeltaTime());
}

void UIDepositPage::ButtonCheck() { SetButtons(Bank().CanCollect()); }

// Sets the button, its PurchaseProp and the grey effects together, so that look and behaviour
// agree.
void UIDepositPage::SetButtons(bool on) {
    for (Offer* offer : {&collect, &collectDouble}) {
        if (auto* b = offer->button.Get()) b->SetInteractable(on);
        if (auto* prop = offer->prop.Get()) prop->SetCanBuy(on);
    }
    for (auto* grey : {collectGrey.Get(), collectDoubleGrey.Get(), x2Grey.Get()})
        if (grey != nullptr) grey->SetGrey(!on);
}

void UIDepositPage::WriteCount(int value, int full) {
    if (auto* label = count.Get()) label->SetText(eng::CsFormat("{0}/{1}", value, full));
}

std::string UIDepositPage::CountText() const {
    const auto* label = count.Get();
    return label ? label->GetText() : std::string();
}

float UIDepositPage::Fill() const {
    const auto* img = fill.Get();
    return img ? img->FillAmount() : 0.0f;
}

// An absent button counts as disabled, so this is true only when both offers exist and can be
// pressed.
bool UIDepositPage::ButtonsEnabled() const {
    const auto* b = collect.button.Get();
    const auto* d = collectDouble.button.Get();
    return b && d && b->IsInteractable() && d->IsInteractable();
}

bool UIDepositPage::ButtonsGrey() const {
    const auto* a = collectGrey.Get();
    const auto* b = collectDoubleGrey.Get();
    return a && b && a->IsGrey() && b->IsGrey();
}

// Stops the shine and the countdown, which InitView starts again at the next showing.
void UIDepositPage::RemoveView() {
    turning_ = false;
    if (auto* label = timeItem.Get()) label->Stop();
    UIBase::RemoveView();
}

void UIDepositPage::Close() {
    UIBase::Close();
    // The payload is taken out before its callback runs, so a second Close, even one made from
    // inside OnClosed, finds null and does not call it again. The local copy keeps the payload
    // alive during the call.
    if (auto taken = std::exchange(vo, nullptr); taken && taken->OnClosed) taken->OnClosed();
}

}  // namespace Orvane
