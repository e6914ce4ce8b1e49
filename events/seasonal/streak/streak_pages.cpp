/*
 * Drives three streak pages: the charge gift's offer, the invitation to the challenge and the
 * challenge's run. InitEvent looks up a page's template objects and binds its buttons, and
 * InitView reads the payload and fills the page for one showing. The pages take their state from
 * the streak controllers and keep only weak references to scene objects, so a missing object
 * leaves out its part of the display. Their Close overrides stop the countdown, close the page and
 * then run the payload's OnClosed once. The run page also plays a step-up or a fall as a routine
 * when its payload asks for one.
 */
#include "events/seasonal/streak/streak_pages.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "events/seasonal/streak/streak_activity_controller.h"
#include "events/seasonal/streak/streak_widgets.h"
#include "events/seasonal/streak/winning_streak_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/bubble_item_reward.h"
#include "lobby/home/lobby_ports.h"
#include "shop/pages/purchase_prop.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;
using eng::tween::Ease;

// Returns null for a null root, a path that is not found or an object without the component, so
// callers can store the result in a weak reference and test it later.
template <typename T>
T* Find(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

// A path without an AButton is passed over silently, so a button renamed in the template shows up
// only as one that does not react.
void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    if (auto* b = Find<AButton>(root, path)) b->SetClickCallback(std::move(action));
}

void SetActive(const eng::Weak<eng::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}

void SetText(const eng::Weak<eng::ui::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->SetText(text);
}

std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

// A page opened without a payload, or with one that has no callback, ends here quietly.
void RunClosed(const std::shared_ptr<UIVo>& vo) {
    if (vo && vo->OnClosed) vo->OnClosed();
}

StreakActivityController& Act() { return StreakActivityController::instance(); }

}  // namespace

// ---- the charge gift ----

void UIGiftWinningStreakChargePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    // The row is read once and may be null. Each later use tests it, and without it the page still
    // opens, with no cells or prices set.
    shopCfg = WinningStreakController::instance().ChargeShopCfg();
    BuildCells();
    price = Find<eng::ui::Text>(root, "Panel/Btn/Price");
    oriPriceText = Find<eng::ui::Text>(root, "Panel/OriPrice");
    discount = Find<eng::ui::Text>(root, "Panel/Btn/Image/Discount");
    countDown = Find<eng::ui::CountdownLabel>(root, "Panel/TimeCount");
    if (shopCfg != nullptr) SetText(discount, shopCfg->Discount);
    Bind(root, "Panel/CloseBtn3", [this] { Close(); });
    // the shop's buy button: one press is one purchase while the store's sheet is up
    if (eng::GameObject* btn = root->FindChild("Panel/Btn")) {
        // A PurchaseProp already in the template is kept as it is. Only one added here is given
        // the price label, since its own fields have not been set by a template.
        auto* prop = btn->GetComponent<PurchaseProp>();
        if (prop == nullptr) {
            prop = btn->AddComponent<PurchaseProp>();
            prop->price = price;
        }
        purchase = prop;
    }
    if (auto* p = purchase.Get()) {
        if (shopCfg != nullptr) p->SetData(shopCfg, curScene);
        // The callback captures nothing, so it stays valid if the page has closed by the time the
        // purchase completes.
        p->SetSuccessCB([](const GameConfig::Game_ShopCfg&) {
            PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
        });
    } else {
        Bind(root, "Panel/Btn", [this] { OnBuyBtnClick(); });
    }
    GameTrackEvent::TrackEvent("WinningPack");
}

// One cell per shown reward, in order; an item marked unShow takes none.
void UIGiftWinningStreakChargePage::BuildCells() {
    eng::GameObject* group = GetGameObject()->FindChild("Panel/AwardGroup");
    if (shopCfg == nullptr || group == nullptr) return;
    // A reward list that cannot be read becomes an empty one, and then no cell is touched.
    const auto rewards = Utils::GetRewardInfo(shopCfg->RewardType, shopCfg->RewardAmount).value_or(std::vector<RewardInfo>{});
    const auto& items = GameConfig::ConfigData::game_itemprop;
    int cell = 0;
    for (const RewardInfo& reward : rewards) {
        // The lookup may find no row. Such a reward is still shown, because only a row with unShow
        // set to 1 is left out.
        const auto* row = items ? items->GetById(reward.id, false) : nullptr;
        if (row != nullptr && row->unShow == 1) continue;
        eng::Transform* t = group->GetTransform();
        if (t->ChildCount() == 0) return;
        // The first child is the model for further cells, so a group without children cannot be
        // filled. The cell index moves on only for shown rewards: for items 3, 12 and 6 with 12
        // hidden, item 3 takes cell 0 and item 6 takes cell 1.
        if (cell >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), group);
        eng::GameObject* go = t->GetChild(cell)->GetGameObject();
        go->SetActive(true);
        if (auto* count = Find<eng::ui::Text>(go, "Count")) count->SetText(fmt::format("x{0}", reward.count));
        // The sprite may arrive after the cell is gone, so the callback holds the image weakly and
        // tests both the image and the sprite.
        eng::Weak<eng::ui::Image> icon(Find<eng::ui::Image>(go, "Icon"));
        ItemController::instance().LoadItemIcon(
            reward.id,
            [icon](std::shared_ptr<eng::assets::Sprite> sprite) {
                if (auto* img = icon.Get(); img != nullptr && sprite != nullptr) img->SetSpriteName(sprite->Name());
            },
            false);
        ++cell;
    }
}

void UIGiftWinningStreakChargePage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null, not an exception, when the page was opened with no
    // payload or with another type. The vo is set on every showing, so no callback is left from an
    // earlier one.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    if (shopCfg != nullptr) {
        // the store's prices may have come since the page woke
        const std::string now = ShopController::instance().GetFromPrice(shopCfg->id);
        // PurchaseProp refreshes its own price display. The label is written directly only when
        // there is none.
        if (auto* p = purchase.Get()) {
            p->UpdateView();
        } else {
            SetText(price, now);
        }
        // The former price is the current one times 2.0, in the same format: $1.99 gives $3.98.
        SetText(oriPriceText, ShopController::GetPriceFormat(now, 2.0f));
        GameTrackEvent::TrackEventPurchaseShow({shopCfg->id}, curScene);
    }
    // the offer's end was stamped on the calendar's clock
    if (auto* c = countDown.Get())
        c->StartWithEndTime(WinningStreakController::instance().ChargeGiftEndTimeStamp(), [this] { Close(); }, true);
}

// PurchaseProp takes the press when there is one, as it guards against a second purchase while the
// first is open. The direct call to the shop is the fallback and publishes the same button update
// on success.
void UIGiftWinningStreakChargePage::OnBuyBtnClick() {
    if (shopCfg == nullptr) return;
    if (auto* p = purchase.Get()) {
        p->Buy();
        return;
    }
    ShopController::instance().Buy(
        *shopCfg, [](const GameConfig::Game_ShopCfg&) { PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn); },
        curScene);
}

void UIGiftWinningStreakChargePage::OnEnable() {
    UIBase::OnEnable();
    // Registered on enable and removed on disable under this instance's id, so a hidden page does
    // not react to purchases.
    PubSubManager::instance().Register(Ev::Shop_BuyCharge, *this,
                                       PlainHandler(this, &UIGiftWinningStreakChargePage::OnBuyCharge));
}

void UIGiftWinningStreakChargePage::OnDisable() {
    // The page can be disabled while the game shuts down, so the bus is used only if it still
    // exists.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(Ev::Shop_BuyCharge, GetInstanceId());
    UIBase::OnDisable();
}

// Bought out while open: the page goes without its close callback.
void UIGiftWinningStreakChargePage::OnBuyCharge() {
    // The event alone does not prove that the gift is used up. While the row can still be bought
    // the page stays open.
    if (shopCfg == nullptr || ShopController::instance().CheckCanBuy(*shopCfg)) return;
    // Dropping the payload before closing is what keeps OnClosed from running. UIBase::Close is
    // called by its qualified name, which also bypasses this class's override.
    vo = nullptr;
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::Close();
}

void UIGiftWinningStreakChargePage::Close() {
    // The countdown's end calls Close as well, so it is stopped first and cannot fire into a page
    // that is already closing.
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::Close();
    // The exchange empties vo before the callback runs, so a second Close, or one made from inside
    // the callback, finds nothing to run. The callback comes after UIBase::Close, so whatever it
    // opens follows this page's closing.
    RunClosed(std::exchange(vo, nullptr));
}

// ---- the join page ----

void UIStreakActivityJoinPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    desc = Find<eng::ui::Text>(root, "Panel/Desc");
    btnText = Find<eng::ui::Text>(root, "Panel/JoinBtn/Text");
    countDown = Find<eng::ui::CountdownLabel>(root, "Panel/TimeCount");
    Bind(root, "Panel/JoinBtn", [this] { OnJoinBtnClick(); });
    Bind(root, "Panel/CloseBtn", [this] { OnCloseBtnClick(); });
}

void UIStreakActivityJoinPage::InitView() {
    UIBase::InitView();
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    SetText(desc, eng::CsFormat(Text(9052)));
    SetText(btnText, Text(9302));
    // When the joining window ends the page closes just as the button would close it, callback
    // included, so a waiting lobby chain is told in either case.
    if (auto* c = countDown.Get()) c->StartWithEndTime(Act().EndJoinTimeStamp(), [this] { Close(); }, true);
    OnDepthChanged();
    GameTrackEvent::TrackEvent("enter_jungle_join");
}

void UIStreakActivityJoinPage::OnJoinBtnClick() {
    // Closing comes first because JoinActivity opens the run page. The invitation's callback has
    // therefore run before the new page is asked for.
    Close();
    Act().JoinActivity();
    GameTrackEvent::TrackEvent("click_jungle_join");
}

void UIStreakActivityJoinPage::OnCloseBtnClick() { Close(); }

void UIStreakActivityJoinPage::Close() {
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::Close();
    RunClosed(std::exchange(vo, nullptr));
}

// ---- the run page ----

void UIStreakActivityPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    if (auto* go = root->FindChild("Board/Path")) pathTrans = go->GetTransform();
    if (auto* go = root->FindChild("Board/Self")) selfPos = go->GetTransform();
    headImg = Find<eng::ui::Image>(root, "Board/Self/Head");
    bubbleItemReward = root->FindChild("BubbleItemReward");
    proObj = root->FindChild("Pro");
    proDesc = Find<eng::ui::Text>(root, "Pro/Desc");
    proLevelVal = Find<eng::ui::Text>(root, "Pro/Val");
    failDesc = root->FindChild("FailDesc");
    countDownText = Find<eng::ui::CountdownLabel>(root, "Time");
    rippleEffect = root->FindChild("Board/Ripple");
    awardBtn = root->FindChild("AwardBtn");
    Bind(root, "TipBtn", [this] { OnTipBtnClick(); });
    Bind(root, "CloseBtn", [this] { OnCloseBtnClick(); });
    Bind(root, "AwardBtn", [this] { OnAwardBtnClick(); });
}

// Gives null only when the path is missing or has no steps. An index outside the path is logged
// and falls back to the first step: with eight steps, 0 to 7 are valid and 12 gives step 0.
eng::Transform* UIStreakActivityPage::GetPosChild(int posIdx) const {
    eng::Transform* path = pathTrans.Get();
    if (path == nullptr || path->ChildCount() == 0) return nullptr;
    if (posIdx < 0 || posIdx >= path->ChildCount()) {
        QuenraLogger::LogError("位置出错");
        return path->GetChild(0);
    }
    return path->GetChild(posIdx);
}

// The marker stands extraY above the step, in its own parent's space.
void UIStreakActivityPage::PlaceOn(int step) {
    eng::Transform* self = selfPos.Get();
    eng::Transform* at = GetPosChild(step);
    if (self == nullptr || at == nullptr) return;
    eng::Transform* parent = self->GetParent();
    // The marker and the steps have different parents, so the step's world position is converted
    // into the space of the marker's parent before the offset is added.
    const glm::vec3 local = parent != nullptr ? parent->InverseTransformPoint(at->Position()) : at->Position();
    self->SetLocalPosition(local + glm::vec3(0.0f, extraY, 0.0f));
}

void UIStreakActivityPage::SetProgress(int shown) {
    SetText(proLevelVal, eng::CsFormat("{0}/{1}", shown, StreakActivityController::kMaxStreak));
}

void UIStreakActivityPage::InitView() {
    UIBase::InitView();
    const auto* held = std::any_cast<std::shared_ptr<UIStreakActPageVo>>(&Data());
    vo = held ? *held : nullptr;
    // The page can be shown again while an earlier animation is running. Left alone, that routine
    // would go on moving the marker this showing is about to place.
    if (animating) animating.Stop();
    SetActive(bubbleItemReward, false);
    SetActive(rippleEffect, false);
    // Cleared on each showing, so only a fall shown this time can lead from closing into the join
    // page.
    isCanJoin = false;
    if (auto* c = countDownText.Get()) {
        // No payload means a countdown. A payload can turn it off, as for a finished run whose end
        // time no longer matters, and the label is then stopped and hidden.
        if (!vo || vo->isCountDown) {
            c->GetGameObject()->SetActive(true);
            c->StartWithEndTime(Act().EndActTime(), [this] { OnCloseBtnClick(); }, true);
        } else {
            c->Stop();
            c->GetGameObject()->SetActive(false);
        }
    }
    const std::string head = LobbyPorts::Get<ProfileQueries>().Head();
    if (auto* img = headImg.Get(); img != nullptr && !head.empty()) img->SetSpriteName("Skin/" + head);
    if (eng::Transform* path = pathTrans.Get()) {
        // PlayFall hides the step the run broke on, so all the steps are switched on again before
        // anything is placed.
        for (int i = 0; i < path->ChildCount(); ++i) path->GetChild(i)->GetGameObject()->SetActive(true);
    }
    const int count = Act().StreakCnt();
    const bool complete = count == StreakActivityController::kMaxStreak;
    // The failure text and the progress display share the page, so one is always switched off when
    // the other is switched on.
    if (Act().IsInterrupt()) {
        SetActive(failDesc, true);
        SetActive(proObj, false);
    } else {
        SetActive(failDesc, false);
        SetActive(proObj, true);
        SetText(proDesc, Text(complete ? 9055 : 9056));
        SetText(proLevelVal, Act().ProgressValStr());
    }
    const StreakActOpenType type = vo ? vo->openType : StreakActOpenType::None;
    if (type == StreakActOpenType::ShowSuccess) {
        SetText(proDesc, Text(complete ? 9055 : 9053));
        animating = eng::StartRoutine(*this, PlayStepUp());
    } else if (type == StreakActOpenType::ShowFail) {
        // Kept from the opening for OnCloseBtnClick, so the choice made on closing rests on the
        // state at the time the fall was shown.
        isCanJoin = Act().IsCanJoin();
        animating = eng::StartRoutine(*this, PlayFall());
    } else {
        // An opening without an animation puts the marker straight on the step of the current
        // count.
        PlaceOn(count);
    }
    // Tells the controller that the pending success or fall has been taken, so it is not offered
    // again. This happens when the page opens, not when the animation ends. A plain opening skips
    // it and leaves the saved record unchanged.
    if (type != StreakActOpenType::None) Act().UpdateShowDataVal(type);
    OnDepthChanged();
    GameTrackEvent::TrackEvent("enter_jungle_event");
}

// Replays the latest win. The controller already holds the new count, so the page goes back one
// step first: at a count of 3 it shows 2/7 with the marker on step 2, waits 0.3 seconds and then
// moves to step 3.
eng::Routine UIStreakActivityPage::PlayStepUp() {
    ScreenBlockHold block;
    const int count = Act().StreakCnt();
    SetProgress(count - 1);
    PlaceOn(count - 1);
    co_await eng::WaitForSeconds(0.3f);
    // The objects are looked up after the wait, because a pointer taken before it could be out of
    // date by now.
    eng::Transform* self = selfPos.Get();
    eng::Transform* target = GetPosChild(count);
    if (self != nullptr && target != nullptr) {
        eng::Transform* parent = self->GetParent();
        const glm::vec3 end = (parent != nullptr ? parent->InverseTransformPoint(target->Position()) : target->Position()) +
                              glm::vec3(0.0f, extraY, 0.0f);
        const glm::vec3 start = self->LocalPosition();
        // The middle waypoint lies 0.5 above the halfway point, which bends the straight line into
        // a slight arc.
        const glm::vec3 mid = (start + end) * 0.5f + glm::vec3(0.0f, 0.5f, 0.0f);
        // The tween's getter and setter share this value on the heap, so it lives as long as
        // either of them. The setter reaches the page through a weak reference.
        auto shown = std::make_shared<float>(static_cast<float>(count - 1));
        eng::Weak<UIStreakActivityPage> me(this);
        eng::tween::To<float>([shown] { return *shown; },
                              [shown, me](float v) {
                                  *shown = v;
                                  // Rounding down holds the old number until the tween arrives:
                                  // going from 2 to 3, a value of 2.9 still reads 2/7.
                                  if (auto* page = me.Get()) page->SetProgress(static_cast<int>(std::floor(v)));
                              },
                              static_cast<float>(count), 0.5f, this)
            .SetEase(Ease::OutQuad);
        std::vector<glm::vec3> waypoints;
        waypoints.push_back(mid);
        waypoints.push_back(end);
        // The number takes 0.5 seconds and the marker 0.8, both started together. Waiting for the
        // marker alone therefore covers both.
        auto move = eng::tween::LocalPath(self, std::move(waypoints), 0.8f, 10);
        move.SetEase(Ease::OutQuad).SetTarget(this);
        co_await move;
    }
    // the reward was granted with the seventh win; this only shows it
    if (count == StreakActivityController::kMaxStreak) Act().OnStreakComplete();
    block.Release();
}

eng::Routine UIStreakActivityPage::PlayFall() {
    ScreenBlockHold block;
    // The fall starts from the last count before the break, so the marker stands where the player
    // left it.
    const int step = Act().LastStreakCnt();
    PlaceOn(step);
    co_await eng::WaitForSeconds(0.3f);
    if (eng::Transform* at = GetPosChild(step)) at->GetGameObject()->SetActive(false);
    eng::Transform* self = selfPos.Get();
    if (self != nullptr) {
        // The heights below are all measured from this starting point, not from the previous move.
        // From a local y of 100 the marker falls to 65, bounces to 70 and settles at 65.
        const glm::vec3 p = self->LocalPosition();
        co_await eng::tween::LocalMoveY(self, p.y - 35.0f, 0.3f).SetEase(Ease::InQuad).SetTarget(this);
        if (auto* ripple = rippleEffect.Get()) {
            // The ripple shares the Board parent with the marker, so local positions can be mixed.
            // It sits 60 below the start, which is 25 below where the marker comes to rest.
            ripple->GetTransform()->SetLocalPosition(p - glm::vec3(0.0f, 60.0f, 0.0f));
            ripple->SetActive(true);
        }
        co_await eng::tween::LocalMoveY(self, p.y - 30.0f, 0.12f).SetEase(Ease::OutQuad).SetTarget(this);
        co_await eng::tween::LocalMoveY(self, p.y - 35.0f, 0.12f).SetEase(Ease::InQuad).SetTarget(this);
    }
    block.Release();
}

void UIStreakActivityPage::OnTipBtnClick() { Act().OpenStreakActTipsPage({}, nullptr); }

void UIStreakActivityPage::OnAwardBtnClick() {
    auto* bubble = bubbleItemReward.Get();
    auto* at = awardBtn.Get();
    if (bubble == nullptr || at == nullptr) return;
    // The bubble is given the button's world position, since the two objects need not share a
    // parent.
    if (auto* item = bubble->GetComponent<BubbleItemReward>()) item->Play(Act().BoxRewardInfoAry(), at->GetTransform()->Position());
}

void UIStreakActivityPage::OnCloseBtnClick() {
    Close();
    if (!isCanJoin) return;
    // The flag is set before the join page is opened and marks the invitation as already shown, so
    // the lobby's own join step does not bring it up a second time.
    Act().isPopJoinView = true;
    Act().OpenStreakActJoinPage({}, nullptr);
}

void UIStreakActivityPage::Close() {
    if (auto* c = countDownText.Get()) c->Stop();
    UIBase::Close();
    RunClosed(std::exchange(vo, nullptr));
}

void RegisterStreakPageComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<UIGiftWinningStreakChargePage>("UIGiftWinningStreakChargePage");
    ComponentRegistry::Register<UIStreakActivityJoinPage>("UIStreakActivityJoinPage");
    ComponentRegistry::Register<UIStreakActivityPage>("UIStreakActivityPage");
    // the rules page is the animated tips page with its template's content
    ComponentRegistry::Register<UIAnimPage_1>("UIStreakActivityTipPage");
}

}  // namespace Orvane
