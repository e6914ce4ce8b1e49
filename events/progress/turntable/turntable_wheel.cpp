/*
 * Turns a wheel to a prize that the controller has already granted, so the animation decides
 * nothing about the outcome. A button calls Collect, Play finds the prize's slot and stores two
 * end actions, and Roulette turns the wheel, runs the first action to mark the slot and, after a
 * pause, the second to show the reward. Skip ends the turn early through the same two actions, and
 * each is emptied as it runs, so neither runs twice for a spin. The paid wheel gets its result
 * from the purchase through a view hook instead of a button here. InitEvent must gather the slots
 * before Init pairs them with table rows.
 */
#include "events/progress/turntable/turntable_wheel.h"

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "events/progress/turntable/turntable_page.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "puzzle/pages/page_reward.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/purchase_prop.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
using reward_pages::SetActive;

TurntableController& Turntable() { return TurntableController::instance(); }

// Item id of the card that OnCardBtn spends, one per spin.
constexpr int kUniversalCard = 3;
// Seconds between marking the won slot and showing the reward.
constexpr float kBeforeReward = 0.5f;
constexpr int kFreeLabel = 37;
constexpr int kSpinLabel = 23;
constexpr int kWinsNeeded = 201;

void SetText(const eng::Weak<eng::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

void Show(const eng::Weak<AButton>& button, bool on) {
    if (auto* b = button.Get()) b->GetGameObject()->SetActive(on);
}

// fmod keeps the sign of its input, so a negative rest is moved up by a turn: -990 leaves -270 and
// becomes 90, while 810 simply gives 90.
float Mod360(float a) {
    const float m = std::fmod(a, 360.0f);
    return m < 0 ? m + 360.0f : m;
}

}  // namespace

// ---- slot ----

void ItemTurnChild::Init(int id, int wheel, int itemId, int count) {
    eng::GameObject* root = GetGameObject();
    selected = root->FindChild("Content/Selected");
    // Init runs again when a cycle ends, so the old effects are dropped first; otherwise they
    // would pile up in the list.
    grays.clear();
    for (auto* grey : root->GetComponentsInChildren<eng::ui::GreyEffect>(true)) grays.emplace_back(grey);
    type = wheel;
    cfgId = id;
    shop_cards::SetItemIcon(reward_pages::ChildComponent<eng::ui::Image>(root, "Content/Icon"), itemId);
    if (auto* t = reward_pages::ChildComponent<eng::ui::Text>(root, "Content/Num")) {
        t->SetText(eng::CsFormat("x{0}", count));
    }
    SetActive(selected, false);
}

// Takes the won state from the controller each time and keeps no copy. It also rewrites the
// marker, so a marker shown by a spin goes off again here if the controller does not count that
// prize as collected.
void ItemTurnChild::UpdateGray() {
    const bool won = Turntable().IsCollected(type, cfgId);
    for (const auto& grey : grays) {
        if (auto* g = grey.Get()) {
            g->SetGrey(won);
            g->SetFactor(won ? 1.0f : 0.0f);
        }
    }
    SetActive(selected, won);
}

bool ItemTurnChild::IsSelectedShown() const {
    const auto* s = selected.Get();
    return s != nullptr && s->ActiveSelf();
}

// ---- wheel ----

// a copy is a fresh wheel: no spin in flight
ItemTurn::ItemTurn(const ItemTurn& other)
    : ABehaviour(other),
      type(other.type),
      rotateTran(other.rotateTran),
      RotateNumber(other.RotateNumber),
      RotateSpeed(other.RotateSpeed),
      deceleration(other.deceleration),
      minSpeed(other.minSpeed),
      surRotate(other.surRotate),
      All(other.All),
      enblePrecise(other.enblePrecise) {}

// The copied weak references still point at the source's objects until they are remapped. Slots
// and rows are not copied at all, so a clone needs its own InitEvent and Init.
void ItemTurn::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void ItemTurn::InitEvent() {
    ABehaviour::InitEvent();
    slots = GetGameObject()->GetComponentsInChildren<ItemTurnChild>(true);
}

// Pairs table row i with slot i, so the order of the rows is the order round the wheel. On a count
// mismatch the slots keep their former look, yet cfgs is already set and Play can still find a
// row; that is why the marking step checks the index against the slots.
void ItemTurn::Init() {
    cfgs = Turntable().GetTurntablCfgsByType(type);
    const std::size_t rows = cfgs ? cfgs->size() : 0;
    if (rows != slots.size()) {
        QuenraLogger::LogWarning(TurntableController::TAG, "轮盘奖励数量不对！");
        return;
    }
    for (std::size_t i = 0; i < rows; ++i) {
        const auto* row = (*cfgs)[i];
        // Only the first reward of a row is drawn, and an empty list shows as item 0 or count 0
        // instead of reading past the end.
        const int item = row->RewardType.empty() ? 0 : row->RewardType[0];
        const int count = row->RewardAmount.empty() ? 0 : row->RewardAmount[0];
        slots[i]->Init(row->id, type, item, count);
        slots[i]->UpdateGray();
    }
    collectNum = 0;
}

void ItemTurn::UpdateItemChild() {
    for (ItemTurnChild* slot : slots) slot->UpdateGray();
}

float ItemTurn::AngleZ() const {
    const auto* t = rotateTran.Get();
    return t != nullptr ? Mod360(t->LocalEulerAngles().z) : 0.0f;
}

// The controller grants or refuses before anything moves. On refusal Play returns false and the
// wheel stays still.
bool ItemTurn::Collect(int multi, int collectType, SpinPrice price) {
    return Play(Turntable().Collect(type, multi, collectType, price));
}

bool ItemTurn::Play(const TurntableCollectArgs& result) {
    if (!result.isSuccess) return false;
    // The page has a single skip hook, so the latest spin takes it over. The weak reference lets
    // the hook outlive the wheel and then do nothing.
    UIGameWinTurnTablePage::turntableSkip = [self = eng::Weak<ItemTurn>(this)] {
        if (auto* wheel = self.Get()) wheel->Skip();
    };
    int index = -1;
    for (std::size_t i = 0; cfgs != nullptr && i < cfgs->size(); ++i) {
        if ((*cfgs)[i]->id == result.id) index = static_cast<int>(i);
    }
    if (index < 0) {
        QuenraLogger::LogError(TurntableController::TAG, fmt::format("轮盘领取错误！ id : {0}", result.id));
        // granted all the same: the player still sees what they won
        if (result.showAction) result.showAction();
        return true;
    }
    collectNum += 1;
    auto self = eng::Weak<ItemTurn>(this);
    // Runs when the wheel stops. The index check covers a wheel whose slot count differs from its
    // rows.
    rollEndAction1 = [self, index] {
        auto* wheel = self.Get();
        if (wheel != nullptr && index < static_cast<int>(wheel->slots.size())) {
            SetActive(eng::Weak<eng::GameObject>(wheel->slots[static_cast<std::size_t>(index)]->GetGameObject()
                                                     ->FindChild("Content/Selected")),
                      true);
        }
    };
    // The reward is shown before the wheel is looked up, so it appears even if the wheel is gone
    // by then. Once every prize is won the collected ids are cleared first and Init redraws the
    // slots ungreyed; Init is virtual, so on both wheels it refreshes the buttons as well.
    rollEndAction2 = [self, show = result.showAction] {
        if (show) show();
        auto* wheel = self.Get();
        if (wheel == nullptr) return;
        if (Turntable().IsAllCollected(wheel->type)) {
            Turntable().ClearCollectTurntableIdsDic();
            wheel->Init();
        } else {
            wheel->UpdateGroupBtn(false);
        }
    };
    StartRoulette(index + 1);
    return true;
}

// Takes a slot number counted from 1 and works out the travel so that the wheel ends at (k - 1) *
// 360 / All. With the default 4 turns and 8 slots, a wheel at 30 sent to slot 3 travels 30 - 360 +
// 1440 - 90 = 1020 degrees, and 30 - 1020 = -990 normalises to 90. The division is on integers, so
// a slot count that does not divide evenly gives whole degrees.
void ItemTurn::StartRoulette(int k) {
    selectedIndex = k;
    curRotateSpeed = RotateSpeed;
    // Two routines would both turn the same transform and both count down degrees.
    if (rotating) rotating.Stop();
    const float z = AngleZ();
    degrees = z - 360.0f + static_cast<float>(RotateNumber * 360) - static_cast<float>((k - 1) * 360 / All);
    targetAngleZ = Mod360(z - degrees);
    rolling_ = true;
    rotating = eng::StartRoutine(*this, Roulette());
}

// Turns at full speed until less than surRotate degrees remain, then takes deceleration off once
// per frame, not per second: 1000, 997, 994. The routine works on the members that StartRoulette
// set, which is how Skip can cut it short.
eng::Routine ItemTurn::Roulette() {
    while (degrees > 0) {
        const float dt = eng::Time::DeltaTime();
        float speed = curRotateSpeed;
        float step = dt * speed;
        // Keeps the last step from overshooting. With 10 degrees left, a speed of 900 and a frame
        // of 0.02 s, the step of 18 is too long, so the speed drops to 25 and the wheel creeps 0.5
        // degrees a frame for about twenty frames. Once below minSpeed, a step that is too long
        // simply becomes the rest of the way.
        if (enblePrecise && step > degrees) {
            if (speed >= minSpeed) {
                speed = minSpeed * 0.5f;
                step = std::min(degrees, dt * speed);
            } else {
                step = degrees;
            }
        }
        curRotateSpeed = speed;
        if (speed > minSpeed && degrees < surRotate) curRotateSpeed = speed - deceleration;
        // The step is negative because the target was computed as the current angle minus the
        // travel.
        if (auto* t = rotateTran.Get()) t->Rotate(glm::vec3(0, 0, 1), -step);
        degrees -= step;
        co_await eng::WaitForNextFrame{};
    }
    // the last step leaves float dust: the wheel stands exactly on its slot
    if (auto* t = rotateTran.Get()) t->SetLocalEulerAngles({0, 0, targetAngleZ});
    RunEndAction1();
    co_await eng::WaitForSeconds(kBeforeReward);
    // Cleared before the second action, so a spin begun from inside that action would not have its
    // own flag wiped afterwards.
    rolling_ = false;
    RunEndAction2();
}

// The member is emptied before the call. A second call then finds nothing, and an action that
// starts another spin can store a new one without destroying the function being run.
void ItemTurn::RunEndAction1() {
    auto action = std::exchange(rollEndAction1, nullptr);
    if (action) action();
}

void ItemTurn::RunEndAction2() {
    auto action = std::exchange(rollEndAction2, nullptr);
    if (action) action();
}

// Stops the routine first, or it would go on turning the wheel after the jump. During the pause
// before the reward the first action is already spent, so only the second still runs.
void ItemTurn::Skip() {
    if (rotating) rotating.Stop();
    degrees = 0;
    if (auto* t = rotateTran.Get()) t->SetLocalEulerAngles({0, 0, targetAngleZ});
    rolling_ = false;
    RunEndAction1();
    RunEndAction2();
}

// ---- normal wheel ----

void ItemTurnNormal::InitEvent() {
    ItemTurn::InitEvent();
    auto self = eng::Weak<ItemTurnNormal>(this);
    // Ties a button to a member function through a weak reference; a button absent from the
    // template is passed over.
    auto bind = [&self](const eng::Weak<AButton>& button, void (ItemTurnNormal::*action)()) {
        if (auto* b = button.Get()) {
            b->SetClickCallback([self, action] {
                if (auto* wheel = self.Get()) (wheel->*action)();
            });
        }
    };
    bind(freeBtn, &ItemTurnNormal::OnFreeBtn);
    bind(cardBtn, &ItemTurnNormal::OnCardBtn);
    bind(adBtn, &ItemTurnNormal::OnAdBtn);
}

void ItemTurnNormal::Init() {
    ItemTurn::Init();
    UpdateGroupBtn(true);
}

void ItemTurnNormal::UpdateGroupBtn(bool /*isInit*/) {
    const int remain = Turntable().GetRemainProgress();
    // State 1 offers the free spin, 2 the card and the advertisement, 3 no button at all. A free
    // spin that is due wins over a fully collected wheel.
    state = remain == 0 ? 1 : Turntable().IsAllCollected(type) ? 3 : 2;
    SetActive(middleClickBtn, false);
    SetActive(clickBtn, false);
    SetActive(group, true);
    Show(cardBtn, state == 2);
    Show(adBtn, state == 2);
    Show(freeBtn, state == 1);
    const int max = Turntable().GetMaxProgress();
    // Whole free spins in the bank: 25 points at 10 a spin show as x2. A maximum of 0 shows x0
    // rather than dividing by zero.
    const int banked = max > 0 ? Turntable().GetCurrentProgress() / max : 0;
    SetText(freeText, fmt::format("{0}x{1}", LanguageManager::GetLanguageTxt(kFreeLabel), banked));
    SetText(cardText, LanguageManager::GetLanguageTxt(kSpinLabel));
    SetText(adText, LanguageManager::GetLanguageTxt(kSpinLabel));
    if (auto* d = descText.Get()) {
        d->GetGameObject()->SetActive(remain > 0);
        d->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(kWinsNeeded), remain));
    }
}

void ItemTurnNormal::OnFreeBtn() {
    if (IsRolling()) return;
    Collect(1, 1, SpinPrice::Points);
}

void ItemTurnNormal::OnCardBtn() {
    if (IsRolling()) return;
    auto& items = ItemController::instance();
    if (items.Has(kUniversalCard) <= 0) {
        OpenPageByName("UIShopPage");
        return;
    }
    // The card is taken before the spin, and no spin follows if taking it fails. SpinPrice::Paid
    // marks a spin whose price was settled outside Collect, as with the advertisement.
    if (items.UseItem(kUniversalCard, 1, "Zhuanpan")) Collect(1, 1, SpinPrice::Paid);
}

void ItemTurnNormal::OnAdBtn() {
    if (IsRolling()) return;
    auto* page = GetGameObject()->GetComponentInParent<UIGameWinTurnTablePage>();
    // The advertisement may finish long after the tap, so the callback holds the wheel weakly and
    // does nothing if it has gone.
    auto self = eng::Weak<ItemTurnNormal>(this);
    auto spin = [self] {
        if (auto* wheel = self.Get()) wheel->Collect(1, 1, SpinPrice::Paid);
    };
    if (page != nullptr) {
        ShowPageReward(*page, "Ad_zp_1", spin);
    } else {
        NimbetSDK::instance().ShowReward("Ad_zp_1", spin);
    }
}

// ---- paid wheel ----

void ItemTurnSpecial::InitEvent() { ItemTurn::InitEvent(); }

void ItemTurnSpecial::Init() {
    ItemTurn::Init();
    UpdateGroupBtn(true);
}

// Offers the purchase until every prize is won. The button is given its shop row even while
// hidden, and a null row when the shop table is not loaded.
void ItemTurnSpecial::UpdateGroupBtn(bool /*isInit*/) {
    state = Turntable().IsAllCollected(type) ? 2 : 1;
    SetActive(buyGroup, state == 1);
    if (auto* buy = buyBtn.Get()) {
        buy->GetGameObject()->SetActive(state == 1);
        const auto& table = GameConfig::ConfigData::game_shop;
        buy->SetData(table ? table->GetById(shopConfigId) : nullptr, "Zhuanpan");
    }
}

void ItemTurnSpecial::OnEnter() { GameTrackEvent::TrackEventPurchaseShow({shopConfigId}, "Zhuanpan"); }

// The purchase spins; this wheel only turns to the prize while it is the wheel shown and not
// turning already, else the reward page shows without it.
void ItemTurnSpecial::OnEnable() {
    ItemTurn::OnEnable();
    // Returning false tells the caller that this wheel will not play the result. The checks run at
    // the time of the purchase result, not when the hook is set, because the page may have
    // switched wheels or closed in between.
    Turntable().SetPaidSpinView([self = eng::Weak<ItemTurnSpecial>(this)](const TurntableCollectArgs& result) {
        auto* wheel = self.Get();
        if (wheel == nullptr || !wheel->GetGameObject()->ActiveInHierarchy() || wheel->IsRolling()) return false;
        if (UIGameWinTurnTablePage::Type != wheel->type) return false;
        return wheel->Play(result);
    });
}

void ItemTurnSpecial::OnDisable() {
    // On shutdown the controller may go before the wheel, so its existence is checked before it is
    // used.
    if (TurntableController::HasInstance()) Turntable().SetPaidSpinView(nullptr);
    ItemTurn::OnDisable();
}

// The nine ItemTurn fields here are the same nine its copy constructor copies; a new template
// field has to go into both lists. ItemTurnChild registers none because it finds its children by
// path in Init.
void RegisterTurntableWheelComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<ItemTurnChild>("ItemTurnChild");
    ComponentRegistry::Register<ItemTurnNormal>("ItemTurnNormal");
    ComponentRegistry::Register<ItemTurnSpecial>("ItemTurnSpecial");
    ENG_TEMPLATE_FIELD(ItemTurn, type);
    ENG_TEMPLATE_FIELD(ItemTurn, rotateTran);
    ENG_TEMPLATE_FIELD(ItemTurn, RotateNumber);
    ENG_TEMPLATE_FIELD(ItemTurn, RotateSpeed);
    ENG_TEMPLATE_FIELD(ItemTurn, deceleration);
    ENG_TEMPLATE_FIELD(ItemTurn, minSpeed);
    ENG_TEMPLATE_FIELD(ItemTurn, surRotate);
    ENG_TEMPLATE_FIELD(ItemTurn, All);
    ENG_TEMPLATE_FIELD(ItemTurn, enblePrecise);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, descText);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, cardBtn);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, cardText);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, adBtn);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, adText);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, freeBtn);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, freeText);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, group);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, middleClickBtn);
    ENG_TEMPLATE_FIELD(ItemTurnNormal, clickBtn);
    ENG_TEMPLATE_FIELD(ItemTurnSpecial, buyGroup);
    ENG_TEMPLATE_FIELD(ItemTurnSpecial, buyBtn);
}

}  // namespace Orvane
