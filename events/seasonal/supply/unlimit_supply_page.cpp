/*
 * Shows the supply's first six steps as cards, with the box bar and a countdown that closes the
 * page. The controller owns the state and has already saved a claim when the page hears of it, so
 * the animations only catch up with it. A press passes RefuseClick and goes to ClaimStep; the
 * closing reward view, or the reward queue's message for a bought step, leads to AfterGetAawrd,
 * ClaimAnimation and BoxRoutine. A card's place is its child order in the award group, and place 0
 * is the current step.
 */
#include "events/seasonal/supply/unlimit_supply_page.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "engine/anim/animation.h"
#include "engine/anim/registration.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/system/random.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "events/seasonal/supply/unlimit_supply_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/widgets/a_button.h"
#include "lobby/home/open_page.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;
using eng::tween::Ease;

constexpr int kLockedTipText = 9702;
// The moves are awaited one after another, so shifting five cards takes 5 × 0.3 = 1.5 seconds.
constexpr float kCardShiftSeconds = 0.3f;

UnlimitSupplyController& U() { return UnlimitSupplyController::instance(); }

// Null when the root, the child or the component is missing, so each caller tests the result and a
// template without that node simply shows less.
template <typename T>
T* Find(eng::GameObject* root, const char* path) {
    eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void SetActive(eng::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

void SetActive(eng::GameObject* root, const char* path, bool on) {
    SetActive(root != nullptr ? root->FindChild(path) : nullptr, on);
}

void SetActive(const eng::Weak<eng::GameObject>& go, bool on) { SetActive(go.Get(), on); }

// Only x changes; y and z stay as the template placed them.
void SetLocalX(eng::GameObject* go, float x) {
    if (go == nullptr) return;
    glm::vec3 p = go->GetTransform()->LocalPosition();
    p.x = x;
    go->GetTransform()->SetLocalPosition(p);
}

glm::vec3 At(const glm::vec2& p) { return {p.x, p.y, 0}; }

// The rewards' cells under a card's layout: existing cells reused, the first copied for more,
// the rest hidden.
void FillCells(eng::GameObject* layout, const std::vector<RewardInfo>& rewards) {
    // The first cell is the pattern for further ones, so a layout without children cannot be
    // filled.
    if (layout == nullptr || layout->GetTransform()->ChildCount() == 0) return;
    eng::Transform* t = layout->GetTransform();
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // With two cells and three rewards, the third pass copies cell 0, and the copy becomes
        // child 2, which the next line picks up.
        if (static_cast<int>(i) >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), layout);
        eng::GameObject* cell = t->GetChild(static_cast<int>(i))->GetGameObject();
        cell->SetActive(true);
        if (auto* count = Find<eng::ui::Text>(cell, "Count")) count->SetText(fmt::format("x{0}", rewards[i].count));
        // The sprite arrives through a callback, by which time the cell may have been destroyed;
        // the weak reference then gives null and the sprite is dropped.
        eng::Weak<eng::ui::Image> icon(Find<eng::ui::Image>(cell, "Icon"));
        ItemController::instance().LoadItemIcon(
            rewards[i].id,
            [icon](std::shared_ptr<eng::assets::Sprite> sprite) {
                if (auto* img = icon.Get(); img != nullptr && sprite != nullptr) img->SetSpriteName(sprite->Name());
            },
            false);
    }
    // Cards are refilled with other steps, so cells left from a longer reward list have to be
    // hidden: one reward in three cells hides cells 1 and 2.
    for (int i = static_cast<int>(rewards.size()); i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(false);
}

}  // namespace

// The index is the card's present place, not a fixed card. After the first card is sent to the
// end, Card(0) answers the one that was second. Null for an index out of range or a group that is
// gone.
eng::GameObject* UIGiftUnlimitSupplyPage::Card(int index) const {
    eng::GameObject* group = awardGroup.Get();
    if (group == nullptr || index < 0 || index >= group->GetTransform()->ChildCount()) return nullptr;
    return group->GetTransform()->GetChild(index)->GetGameObject();
}

void UIGiftUnlimitSupplyPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    candyGroup = root->FindChild("Panel/CandyGroup");
    candyIcon = root->FindChild("Panel/CandyIcon");
    awardGroup = root->FindChild("Panel/AwardGroup");
    maskBlock = root->FindChild("Mask");
    box = root->FindChild("Panel/Box");
    boxLight = root->FindChild("Panel/Box/Light");
    progressText = Find<eng::ui::Text>(root, "Panel/Progress/Text");
    progressBar = Find<eng::ui::Image>(root, "Panel/Progress/Bar/Fill");
    countDown = Find<eng::ui::CountdownLabel>(root, "Panel/TimeCount");
    if (auto* b = Find<AButton>(root, "Panel/CloseBtn")) b->SetClickCallback([this] { OnCloseBtnClick(); });
    SetActive(maskBlock, false);
    InitAwardNode();
    // Static, so the event goes out once per run of the app even if the page is built again.
    static bool sentThisRun = false;
    if (!std::exchange(sentThisRun, true)) GameTrackEvent::TrackEvent("UnlimitPack");
}

// The group keeps the template's card and five copies of it, placed in reading order.
void UIGiftUnlimitSupplyPage::InitAwardNode() {
    eng::GameObject* group = awardGroup.Get();
    if (group == nullptr || group->GetTransform()->ChildCount() == 0) return;
    // Copies from an earlier call are removed before new ones are made. The loop relies on Destroy
    // lowering the child count at once.
    eng::Transform* t = group->GetTransform();
    while (t->ChildCount() > 1) eng::Destroy(t->GetChild(t->ChildCount() - 1)->GetGameObject());
    eng::GameObject* first = t->GetChild(0)->GetGameObject();
    for (int i = 1; i < UnlimitSupplyController::kShownSteps; ++i) eng::Instantiate(*first, group);
    for (int i = 0; i < UnlimitSupplyController::kShownSteps; ++i) {
        eng::GameObject* card = Card(i);
        card->SetName(fmt::format("Card{0}", i));
        // AwardPosAry needs one place for each shown step; its last entry is also where
        // ClaimAnimation brings in the newest card.
        card->GetTransform()->SetLocalPosition(At(AwardPosAry[static_cast<std::size_t>(i)]));
        UpdateAwardItem(i, card);
    }
}

void UIGiftUnlimitSupplyPage::InitView() {
    UIBase::InitView();
    curScene = ShopController::instance().GetOpenSceneVal(UnlimitSupplyController::kScene);
    // Opened with other data, the page has no vo, and Close then calls no one back.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    // Close cancels the source, so each showing needs a new one; a token from the old source would
    // count as cancelled from the start.
    showing = eng::CancellationTokenSource{};
    UpdateView();
    // The countdown runs to the end of the week and closes the page through ClosePageView, which
    // does not ask whether clicks are held back.
    if (auto* c = countDown.Get()) c->StartWithEndTime(U().ActEndTimeStamp(), [this] { ClosePageView(); }, true);
    GameTrackEvent::TrackEventPurchaseShow(U().GetAllShopId(), curScene);
}

void UIGiftUnlimitSupplyPage::UpdateView() {
    // Clicks come back here at the end of a claim, even if the release timer of AfterGetAawrd has
    // not run out.
    isCanClick = true;
    SetActive(candyGroup, false);
    SetActive(maskBlock, false);
    SetActive(boxLight, false);
    UpdateProgress(false);
    // Background and lock go by place, not by step: only the card at place 0 is open.
    for (int i = 0; i < UnlimitSupplyController::kShownSteps; ++i) {
        eng::GameObject* card = Card(i);
        SetActive(card, "Bg1", i != 0);
        SetActive(card, "Lock", i != 0);
    }
}

void UIGiftUnlimitSupplyPage::UpdateProgress(bool isAnima) {
    const std::vector<int> info = U().GetProgressInfo();
    const int score = info[0];
    const int total = std::max(1, info[1]);
    if (auto* t = progressText.Get()) t->SetText(fmt::format("{0}/{1}", score, total));
    eng::Weak<eng::ui::Image> bar = progressBar;
    if (!isAnima) {
        // Capped at a full bar, since the score may pass the total: 40 of 30 still fills it to 1.
        if (auto* b = bar.Get()) b->SetFillAmount(std::min(1.0f, static_cast<float>(score) / static_cast<float>(total)));
        return;
    }
    // The score already contains the claim, so the bar starts one claim lower: at 30 of 30 with 10
    // a claim it runs from 20 to 30, about 0.67 to 1. The number is shared because both lambdas
    // outlive this call.
    auto value = std::make_shared<int>(score - U().SingleScore());
    eng::tween::To<int>([value] { return *value; },
                        [value, bar, total](int v) {
                            *value = v;
                            if (auto* b = bar.Get()) b->SetFillAmount(std::min(1.0f, static_cast<float>(v) / static_cast<float>(total)));
                        },
                        score, 0.3f)
        .SetTarget(this);
}

void UIGiftUnlimitSupplyPage::UpdateAwardItem(int childIndex, eng::GameObject* card) {
    if (card == nullptr) return;
    SetActive(card, "Bg1", childIndex != 0);
    SetActive(card, "Lock", childIndex != 0);
    // Place plus current step gives the step to show: with the chain at 5, place 5 shows step 10.
    // GetSupplyInfo folds ids past the table.
    const auto* step = U().GetSupplyInfo(U().CurSupplyId() + childIndex);
    if (step == nullptr) return;
    FillCells(card->FindChild("RewardLayout"), U().GetRewardInfoByCfg(step));
    const bool pay = step->UnlockType == static_cast<int>(UnlimitSupplyController::UnlockType::Pay);
    const bool ad = step->UnlockType == static_cast<int>(UnlimitSupplyController::UnlockType::Ad);
    eng::GameObject* freeBtn = card->FindChild("FreeBtn");
    SetActive(freeBtn, !pay);
    SetActive(card, "FreeBtn/Video", ad);
    // The caption makes room for the video icon, with other offsets at place 0. The other branch
    // has to set 0 again, because the same card may have shown an advertisement step before.
    if (ad) {
        SetLocalX(card->FindChild("FreeBtn/Text"), childIndex == 0 ? 21.7f : 3.0f);
        SetLocalX(card->FindChild("FreeBtn/Video"), childIndex == 0 ? -40.0f : -58.7f);
    } else {
        SetLocalX(card->FindChild("FreeBtn/Text"), 0.0f);
    }
    eng::GameObject* payBtn = card->FindChild("PayBtn");
    SetActive(payBtn, pay);
    const auto& shop = GameConfig::ConfigData::game_shop;
    if (pay && step->ShopId != 0 && shop && shop->GetById(step->ShopId, false) != nullptr) {
        if (auto* price = Find<eng::ui::Text>(card, "PayBtn/Price")) price->SetText(ShopController::instance().GetFromPrice(step->ShopId));
    }
    // the card's index is read at the press: cards change places as the chain moves
    eng::Weak<eng::GameObject> self(card);
    // Compares cards, not the place known when the callback was set. A card that is not in the
    // group gives -1, which RefuseClick treats like a locked one.
    auto indexOf = [this, self] {
        for (int i = 0; i < UnlimitSupplyController::kShownSteps; ++i)
            if (Card(i) == self.Get()) return i;
        return -1;
    };
    if (auto* b = freeBtn ? freeBtn->GetComponent<AButton>() : nullptr) b->SetClickCallback([this, indexOf] { OnFreeBtnClick(indexOf()); });
    if (auto* b = payBtn ? payBtn->GetComponent<AButton>() : nullptr) b->SetClickCallback([this, indexOf] { OnBuyBtnClick(indexOf()); });
    // The breathing has to be stopped as well as started: the card that was first goes round to
    // the last place with its effect still running.
    for (eng::GameObject* btn : {freeBtn, payBtn}) {
        auto* b = btn != nullptr ? btn->GetComponent<AButton>() : nullptr;
        if (b == nullptr) continue;
        if (childIndex == 0) {
            b->StartBreathingEffect();
        } else {
            b->StopBreathingEffect();
        }
    }
    SetActive(card, "Corner", step->IsShowCorner == 1);
    SetActive(card, "Discount", step->IsShowCorner == 1);
}

// True means the press is used up. The animation's hold is tested first, so a locked card pressed
// during it opens no tip.
bool UIGiftUnlimitSupplyPage::RefuseClick(int cardIndex) {
    if (!isCanClick) {
        QuenraLogger::Log(UnlimitSupplyController::TAG, "限制点击");
        return true;
    }
    if (cardIndex != 0) {
        OpenPageByName(UIConfig::UITipsPage2, LanguageManager::GetLanguageTxt(kLockedTipText));
        return true;
    }
    return false;
}

void UIGiftUnlimitSupplyPage::OnFreeBtnClick(int cardIndex) {
    if (RefuseClick(cardIndex)) return;
    // The callback runs after the grant is saved, and the animation waits until the reward view
    // closes. The token matters for an advertisement, which can end after the page has closed;
    // Close cancels it.
    U().ClaimStep(
        UnlimitSupplyController::kScene,
        [this](std::vector<RewardInfo> rewards) {
            RewardHelper::OnRewardShowView(rewards, nullptr, [this] { AfterGetAawrd(); }, 1, "");
        },
        showing.Token());
}

void UIGiftUnlimitSupplyPage::OnBuyBtnClick(int cardIndex) {
    if (RefuseClick(cardIndex)) return;
    // the shop's completion grants the step; its reward page closing plays the animation
    U().ClaimStep(curScene, nullptr);
}

void UIGiftUnlimitSupplyPage::OnEnable() {
    UIBase::OnEnable();
    // Registered only while the page is enabled and taken back in OnDisable, so a hidden page does
    // not answer the reward queue.
    PubSubManager::instance().Register(Ev::EventId_Reward_DequeueRewardQueueEnd, *this,
                                       PayloadHandler(this, &UIGiftUnlimitSupplyPage::OnRewardQueueEnd));
}

void UIGiftUnlimitSupplyPage::OnDisable() {
    if (PubSubManager::HasInstance())
        PubSubManager::instance().unRegister(Ev::EventId_Reward_DequeueRewardQueueEnd, GetInstanceId());
    UIBase::OnDisable();
}

void UIGiftUnlimitSupplyPage::OnRewardQueueEnd(const std::any& payload) {
    // The message serves other rewards too. Only an int payload within the supply's shop rows
    // starts the animation.
    const int* shopId = std::any_cast<int>(&payload);
    if (shopId == nullptr || *shopId < UnlimitSupplyController::kFirstShopId || *shopId > UnlimitSupplyController::kLastShopId)
        return;
    AfterGetAawrd();
}

void UIGiftUnlimitSupplyPage::AfterGetAawrd() {
    // Skipping the animation loses nothing, since the rewards and the chain's move were saved
    // before.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // A timer left from the claim before would free the clicks in the middle of the new animation.
    clickRelease.Kill();
    clickRelease = eng::tween::DelayedCall(
        kClickReleaseSeconds,
        [this] {
            isCanClick = true;
            QuenraLogger::Log(UnlimitSupplyController::TAG, "重置可点");
        },
        true, this);
    isCanClick = false;
    // Two runs at once would both reorder the cards, so the earlier one is stopped first.
    if (animating) animating.Stop();
    animating = eng::StartRoutine(*this, ClaimAnimation());
}

// Plays the candies, the bar, the shift of the cards and then the box. The order matters: cards
// are refilled only after they have changed places, and BoxRoutine comes last because it gives the
// clicks back through UpdateView.
eng::Routine UIGiftUnlimitSupplyPage::ClaimAnimation() {
    // flying candies, from the bar's start into the candy icon
    if (eng::GameObject* group = candyGroup.Get()) {
        group->SetActive(true);
        eng::Transform* t = group->GetTransform();
        const glm::vec3 target = candyIcon.Get() ? candyIcon.Get()->GetTransform()->Position() : glm::vec3{0};
        auto& random = eng::random::Shared();
        float last = 0;
        for (int i = 0; i < t->ChildCount(); ++i) {
            eng::Transform* candy = t->GetChild(i);
            candy->SetLocalPosition(CandyAniPos);
            candy->SetLocalScale(glm::vec3{0});
            // Takes 80 to 150 off both x and y, so each candy drifts to its own spot on the same
            // side before it flies off.
            const glm::vec3 spread = CandyAniPos - glm::vec3{random.Range(80.0f, 150.0f), random.Range(80.0f, 150.0f), 0};
            const float delay = static_cast<float>(i) * 0.1f;
            eng::tween::LocalMove(candy, spread, 0.5f).SetEase(Ease::InOutQuad).SetDelay(delay).SetTarget(this);
            eng::tween::Scale(candy, 1.0f, 0.5f).SetEase(Ease::InOutQuad).SetDelay(delay).SetTarget(this);
            // Move works with the icon's world position, unlike the LocalMove before it, because
            // the icon lies outside the candy group.
            eng::tween::Move(candy, target, 0.5f).SetEase(Ease::InOutQuad).SetDelay(delay + 0.5f).SetTarget(this);
            eng::tween::Scale(candy, CandyAniSmallScale, 0.5f)
                .SetDelay(delay + 0.5f)
                .OnComplete([candy] { candy->SetLocalScale(glm::vec3{0}); })
                .SetTarget(this);
            // Each candy starts 0.1 seconds after the one before and needs 0.5 to spread and 0.5
            // to fly. With ten candies the last delay is 0.9, so the wait is 1.9 seconds.
            last = delay + 1.0f;
        }
        co_await eng::WaitForSeconds(last);
    }
    UpdateProgress(true);
    // the cards shift one place; the first goes round to the end with the newest step
    for (int i = 1; i < UnlimitSupplyController::kShownSteps; ++i) Card(i)->GetTransform()->SetLocalScale(glm::vec3{1});
    co_await eng::WaitForSeconds(0.15f);
    // Kept in a variable because Card(0) means another card once this one becomes the last
    // sibling.
    eng::GameObject* first = Card(0);
    co_await eng::tween::Scale(first->GetTransform(), 0.0f, 0.05f).SetTarget(this);
    for (int i = 1; i < UnlimitSupplyController::kShownSteps; ++i) {
        // Card i takes place i - 1, while the child order stays as it was until all five have
        // moved.
        co_await eng::tween::LocalMove(Card(i)->GetTransform(), At(AwardPosAry[static_cast<std::size_t>(i - 1)]), kCardShiftSeconds)
            .SetEase(Ease::InOutQuad)
            .SetTarget(this);
    }
    const glm::vec3 lastPos = At(AwardPosAry.back());
    // Put 1000 units to the side of its place, so that it slides in while it grows back.
    first->GetTransform()->SetLocalPosition(lastPos + glm::vec3{1000, 0, 0});
    // From here the child order matches the chain again. After step 4 is claimed the chain is at
    // 5, and the card at place 1 already holds step 6, so only the last and the first card need an
    // update.
    first->GetTransform()->SetAsLastSibling();
    UpdateAwardItem(UnlimitSupplyController::kShownSteps - 1, first);
    // the new first card can be claimed: its buttons breathe, its lock goes
    UpdateAwardItem(0, Card(0));
    QuenraLogger::Log(UnlimitSupplyController::TAG, "更新最新的数据");
    eng::tween::Scale(first->GetTransform(), 1.0f, 0.15f).SetEase(Ease::InOutQuad).SetTarget(this);
    co_await eng::tween::LocalMove(first->GetTransform(), lastPos, 0.15f).SetEase(Ease::InOutQuad).SetTarget(this);
    co_await eng::WaitForSeconds(0.2f);
    co_await BoxRoutine();
}

// Ends a claim in either case with UpdateView: at once while the bar is not full, otherwise when
// the box's reward view closes.
eng::Routine UIGiftUnlimitSupplyPage::BoxRoutine() {
    if (!U().IsBoxFull()) {
        UpdateView();
        co_return;
    }
    SetActive(maskBlock, true);
    co_await eng::WaitForSeconds(0.1f);
    PubSubManager::instance().Publish(Ev::EventId_PlayAudio, std::string("TurntableReward"));
    eng::GameObject* b = box.Get();
    // The parent is noted before the box is moved under the mask, as it could not be found
    // afterwards.
    eng::Transform* home = b != nullptr ? b->GetTransform()->GetParent() : nullptr;
    // lifted over the mask block, where it stays on screen
    if (b != nullptr && maskBlock.Get() != nullptr) b->GetTransform()->SetParent(maskBlock.Get()->GetTransform(), true);
    if (auto* anim = b != nullptr ? b->GetComponent<eng::anim::Animation>() : nullptr) anim->Play("TurntableBox_Show");
    SetActive(boxLight, true);
    co_await eng::WaitForSeconds(1.0f);
    // The box goes home before the mask is switched off; as a child of the mask it would vanish
    // with it.
    if (b != nullptr && home != nullptr) b->GetTransform()->SetParent(home, true);
    SetActive(maskBlock, false);
    SetActive(boxLight, false);
    // The box is granted and the score set to 0 only here. Until then the record keeps the full
    // score, so a routine stopped during the show has granted nothing and spent nothing.
    std::vector<RewardInfo> rewards = U().OpenBox();
    RewardHelper::OnRewardShowView(rewards, nullptr, [this] { UpdateView(); }, 1, "");
}

void UIGiftUnlimitSupplyPage::OnCloseBtnClick() {
    // The player cannot close the page while a claim's animation holds the clicks; the countdown
    // still can.
    if (!isCanClick) return;
    Close();
}

void UIGiftUnlimitSupplyPage::ClosePageView() { Close(); }

// Routines, tweens and the release timer all work on this page's objects, so they are stopped
// before the base class closes it. Cancelling the token tells a running advertisement that this
// showing is over.
void UIGiftUnlimitSupplyPage::Close() {
    if (animating) animating.Stop();
    eng::StopAllRoutines(*this);
    eng::tween::Kill(this);
    clickRelease.Kill();
    showing.Cancel();
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::Close();
    // The exchange empties vo before the callback runs, so OnClosed is called once even if Close
    // is entered again.
    if (auto held = std::exchange(vo, nullptr); held && held->OnClosed) held->OnClosed();
}

void RegisterSupplyPageComponents() {
    // BoxRoutine looks up the Animation component on the box, so the animation classes are
    // registered along with the page.
    eng::anim::RegisterComponents();  // the box's clip
    eng::ComponentRegistry::Register<UIGiftUnlimitSupplyPage>("UIGiftUnlimitSupplyPage");
}

}  // namespace Orvane
