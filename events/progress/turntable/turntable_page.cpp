/*
 * Runs the turntable page: it puts the chosen wheel in the middle, fills the bar that counts
 * towards that wheel's chest, and opens the chest on the page. A roll start raises the skip layer;
 * the end of its reward lowers it, refreshes the slots and animates the bar, after which a due
 * chest opens. The static Type names the chosen wheel, and the arrows, bars and chest are all
 * updated from it. Close can fall in the middle of a fill or a chest, and settles the screen block
 * and the owed reward page itself.
 */
#include "events/progress/turntable/turntable_page.h"

#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/teardown.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using reward_pages::ChildComponent;
using reward_pages::SetActive;

TurntableController& Turntable() { return TurntableController::instance(); }

constexpr float kBarSeconds = 0.5f;
// Seconds the block layer is up before the chest clip plays; with kChestShow a chest takes 0.3 +
// 1.0 = 1.3 seconds.
constexpr float kBeforeChest = 0.3f;
constexpr float kChestShow = 1.0f;
constexpr int kSkipTaps = 2;

// The statics outlive any one page, so teardown puts them back to their declared values; clearing
// turntableSkip also frees what its closure captured.
void ResetPageStatics() {
    UIGameWinTurnTablePage::Type = 0;
    UIGameWinTurnTablePage::MaxType = 1;
    UIGameWinTurnTablePage::State = 0;
    UIGameWinTurnTablePage::turntableSkip = nullptr;
}

// A path without an AButton is passed over, so that control is left unbound and the rest of the
// page still works.
void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    if (auto* b = ChildComponent<AButton>(root, path)) b->SetClickCallback(std::move(action));
}

}  // namespace

// ---- wheel holder ----

GameWinTurnTable::GameWinTurnTable(const GameWinTurnTable& other)
    : ABehaviour(other),
      leftPoint(other.leftPoint),
      middlePoint(other.middlePoint),
      rightPoint(other.rightPoint),
      wheels(other.wheels),
      btnGroups(other.btnGroups),
      moveTime(other.moveTime) {}

// The copy constructor takes the handles as they are, pointing at the source's points and wheels;
// the remap turns them to the clone's own.
void GameWinTurnTable::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

// Null stands for both an index out of range and a wheel that is gone, so callers need one check.
ItemTurn* GameWinTurnTable::Wheel(int wheel) const {
    if (wheel < 0 || wheel >= static_cast<int>(wheels.size())) return nullptr;
    return wheels[static_cast<std::size_t>(wheel)].Get();
}

void GameWinTurnTable::Init() {
    for (const auto& w : wheels) {
        if (auto* wheel = w.Get()) wheel->Init();
    }
}

void GameWinTurnTable::UpdateItemChild() {
    for (const auto& w : wheels) {
        if (auto* wheel = w.Get()) wheel->UpdateItemChild();
    }
}

void GameWinTurnTable::SetType(int wheel, bool anim) {
    // Running slides are finished first, so that no two tweens pull the same wheel and each new
    // slide starts from a settled place.
    for (auto& move : moves) move.Complete();
    moves.clear();
    type = wheel;
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        ItemTurn* w = Wheel(i);
        // With two wheels and wheel = 1, i = 0 goes to leftPoint and i = 1 to middlePoint; with
        // wheel = 0, i = 1 goes to rightPoint.
        const auto& point = i == wheel ? middlePoint : i > wheel ? rightPoint : leftPoint;
        eng::Transform* to = point.Get();
        if (w == nullptr || to == nullptr) continue;
        eng::Transform* t = w->GetGameObject()->GetTransform();
        if (anim) {
            moves.push_back(eng::tween::Move(t, to->Position(), moveTime));
        } else {
            t->SetPosition(to->Position());
        }
        // With anim set, the wheel is entered as its slide starts, not when it arrives.
        if (i == wheel) w->OnEnter();
    }
    for (int i = 0; i < static_cast<int>(btnGroups.size()); ++i) {
        SetActive(btnGroups[static_cast<std::size_t>(i)], i == wheel);
    }
}

// ---- page ----

void UIGameWinTurnTablePage::InitEvent() {
    UIGameWin::InitEvent();
    // The initialiser of a static local runs once per process, so opening further pages does not
    // register the reset again.
    static const bool registered = [] {
        eng::teardown::Register(ResetPageStatics);
        return true;
    }();
    (void)registered;
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventID_Turntable_RollStart, *this, PlainHandler(this, &UIGameWinTurnTablePage::OnRollStart));
    bus.Register(Ev::EventID_Turntable_RollRewardEnd, *this,
                 PlainHandler(this, &UIGameWinTurnTablePage::OnRollRewardEnd));
    eng::GameObject* root = GetGameObject();
    // The index in tabs, bars and chests is the wheel number: Title1, P1 and Box1 belong to wheel
    // 0. UpdateTopProgress indexes chests while looping over bars, so the two must stay the same
    // length.
    tabs = {root->FindChild("Panel/Top/Toggle/Title1"), root->FindChild("Panel/Top/Toggle/Title2")};
    bars = {ChildComponent<eng::ui::Image>(root, "Panel/Top/Progress/P1/Image"),
            ChildComponent<eng::ui::Image>(root, "Panel/Top/Progress/P2/Image")};
    chestArea = root->FindChild("Panel/Top/Box");
    chests = {root->FindChild("Panel/Top/Box/Box1"), root->FindChild("Panel/Top/Box/Box2")};
    holder = ChildComponent<GameWinTurnTable>(root, "Panel/TurnTable");
    leftBtn = root->FindChild("Panel/LeftBtn");
    rightBtn = root->FindChild("Panel/RightBtn");
    maskBtn = root->FindChild("MaskBtn");
    maskBlock = root->FindChild("MaskBlock");
    SetActive(maskBtn, false);
    SetActive(maskBlock, false);
    // The callbacks hold the page weakly and do nothing once it is gone.
    auto self = eng::Weak<UIGameWinTurnTablePage>(this);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        if (auto* tab = tabs[static_cast<std::size_t>(i)].Get()) {
            if (auto* b = tab->GetComponent<AButton>()) {
                b->SetClickCallback([self, i] {
                    if (auto* page = self.Get()) page->SetType(i, true);
                });
            }
        }
    }
    Bind(root, "Panel/LeftBtn", [self] {
        if (auto* page = self.Get(); page != nullptr && Type - 1 >= 0) page->SetType(Type - 1, true);
    });
    Bind(root, "Panel/RightBtn", [self] {
        if (auto* page = self.Get(); page != nullptr && Type + 1 <= MaxType) page->SetType(Type + 1, true);
    });
    Bind(root, "MaskBtn", [self] {
        if (auto* page = self.Get()) page->OnSkipBtn();
    });
    Bind(root, "Panel/CloseBtn", [self] {
        if (auto* page = self.Get()) page->Close();
    });
}

void UIGameWinTurnTablePage::InitView() {
    UIGameWin::InitView();
    // The pointer form of any_cast gives null instead of throwing when the data holds another
    // type; Close then has no OnClosed to call.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    Type = 0;
    // Must be non-zero before SetType below, because UpdateArrows hides both arrows while State is
    // 0.
    State = 1;
    skipTaps = 0;
    if (auto* h = holder.Get()) h->Init();
    // This also refreshes the bar without animation, so a chest already due starts to open as the
    // page comes up.
    SetType(0, false);
}

void UIGameWinTurnTablePage::SetType(int wheel, bool anim) {
    Type = wheel;
    UpdateArrows();
    if (auto* h = holder.Get()) h->SetType(wheel, anim);
    UpdateTopProgress(false);
}

void UIGameWinTurnTablePage::UpdateArrows() {
    SetActive(leftBtn, State != 0 && Type > 0);
    SetActive(rightBtn, State != 0 && Type < MaxType);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        eng::GameObject* tab = tabs[static_cast<std::size_t>(i)].Get();
        if (tab == nullptr) continue;
        if (auto* on = tab->FindChild("On")) on->SetActive(i == Type);
        if (auto* off = tab->FindChild("Off")) off->SetActive(i != Type);
    }
}

void UIGameWinTurnTablePage::UpdateTopProgress(bool anim) {
    for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
        if (auto* bar = bars[static_cast<std::size_t>(i)].Get()) {
            // the whole bar goes: the other wheel's ground would cover this one's fill
            bar->GetGameObject()->SetActive(i == Type);
            if (eng::Transform* holder = bar->GetGameObject()->GetTransform()->GetParent()) {
                holder->GetGameObject()->SetActive(i == Type);
            }
        }
        SetActive(chests[static_cast<std::size_t>(i)], i == Type);
    }
    // Guards the indexing below; for such a Type the loop has already hidden both bars and chests.
    if (Type < 0 || Type >= static_cast<int>(bars.size())) return;
    const float value = Turntable().GetProgress(Type);
    const bool due = Turntable().IsRewardBox(Type);
    if (eng::GameObject* chest = chests[static_cast<std::size_t>(Type)].Get()) {
        if (auto* glow = chest->FindChild("BgLight")) glow->SetActive(due);
    }
    // A due chest overrides the count: with value 0.0 and due true the bar still goes to 1.0.
    const float target = due ? 1.0f : value;
    eng::ui::Image* bar = bars[static_cast<std::size_t>(Type)].Get();
    // An earlier fill must stop here, or it would go on writing over the amount set below.
    barTween.Kill();
    if (!anim || bar == nullptr) {
        if (bar != nullptr) bar->SetFillAmount(target);
        if (due) OpenChest();
        return;
    }
    Utils::PlayAudio("TurntableProgress");
    PubSubManager::instance().Publish(Ev::EventId_ScreenBlock);
    // Notes that this page owes one ScreenUnblock. The fill's completion or Close pays it,
    // whichever comes first, and the exchange there keeps it from being sent twice.
    blocked_ = true;
    auto self = eng::Weak<UIGameWinTurnTablePage>(this);
    auto weakBar = eng::Weak<eng::ui::Image>(bar);
    // The fill starts from what the bar shows now, for example from 0.8 to 1.0, not from empty.
    barTween = eng::tween::To<float>([weakBar] { return weakBar ? weakBar->FillAmount() : 0.0f; },
                                     [weakBar](float f) {
                                         if (auto* b = weakBar.Get()) b->SetFillAmount(f);
                                     },
                                     target, kBarSeconds, bar)
                   .OnComplete([self, due] {
                       auto* page = self.Get();
                       if (page == nullptr) return;
                       if (std::exchange(page->blocked_, false)) {
                           PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
                       }
                       if (due) page->OpenChest();
                   });
}

// Collects the chest before anything moves and keeps its show action for EndChest. The flag turns
// away a second call while a chest is opening, and is set only after success, so a refused collect
// leaves the page as it was.
void UIGameWinTurnTablePage::OpenChest() {
    if (chestOpening_) return;
    const TurntableBoxCollectArgs result = Turntable().CollectBox(Type);
    if (!result.isSuccess) return;
    chestOpening_ = true;
    chestShow_ = result.showAction;
    chestRoutine = eng::StartRoutine(*this, ChestRoutine(Type));
}

// The wheel is passed in, so the chest that opens is the one collected even if Type changes during
// the waits.
eng::Routine UIGameWinTurnTablePage::ChestRoutine(int wheel) {
    SetActive(maskBlock, true);
    co_await eng::WaitForSeconds(kBeforeChest);
    Utils::PlayAudio("TurntableReward");
    eng::GameObject* chest = chests[static_cast<std::size_t>(wheel)].Get();
    eng::GameObject* block = maskBlock.Get();
    if (chest != nullptr && block != nullptr) {
        // EndChest puts the chest back from these three, so they must be read before the chest
        // changes parent.
        liftedChest_ = chest;
        chestParent_ = chest->GetTransform()->GetParent();
        chestAt_ = chest->GetTransform()->LocalPosition();
        // lifted above the block layer so it stays on top while it opens
        chest->GetTransform()->SetParent(block->GetTransform(), true);
    }
    if (auto* clip = ChildComponent<eng::anim::Animation>(chest, "Image1")) {
        clip->Stop();
        clip->Play("TurntableBox_Show");
    }
    co_await eng::WaitForSeconds(kChestShow);
    EndChest();
}

// The chest was paid when it opened: its reward page shows even when the page closes first.
void UIGameWinTurnTablePage::EndChest() {
    // Both the routine and Close come here; the flag lets only the first through, so the reward
    // page is shown once.
    if (!chestOpening_) return;
    chestOpening_ = false;
    // Taken out before the call, so anything the action sets off finds no chest pending.
    auto show = std::exchange(chestShow_, nullptr);
    if (show) show();
    eng::GameObject* chest = liftedChest_.Get();
    eng::Transform* parent = chestParent_.Get();
    if (chest != nullptr && parent != nullptr) {
        // Parent first, then position, since chestAt_ is relative to the old parent.
        chest->GetTransform()->SetParent(parent, false);
        chest->GetTransform()->SetLocalPosition(chestAt_);
    }
    liftedChest_.Reset();
    chestParent_.Reset();
    SetActive(maskBlock, false);
}

void UIGameWinTurnTablePage::OnRollStart() {
    skipTaps = 0;
    SetActive(maskBtn, true);
    Utils::PlayAudio("TurntableStart");
}

void UIGameWinTurnTablePage::OnSkipBtn() {
    // The first tap makes the count 1, below kSkipTaps, and returns; the second makes it 2 and
    // runs the skip. The action is moved out before it runs, so another tap cannot run it again.
    skipTaps += 1;
    if (skipTaps < kSkipTaps || !turntableSkip) return;
    auto skip = std::exchange(turntableSkip, nullptr);
    skip();
}

void UIGameWinTurnTablePage::OnRollRewardEnd() {
    // The collected ids are cleared before UpdateItemChild, so the slots are refreshed from the
    // state after the clear.
    if (Turntable().IsFree()) Turntable().ClearCollectTurntableIdsDic();
    SetActive(maskBtn, false);
    if (auto* h = holder.Get()) h->UpdateItemChild();
    UpdateTopProgress(true);
}

void UIGameWinTurnTablePage::Close() {
    // Killing the fill and stopping the routine come first, so that neither can open or end a
    // chest on a page that is closing; EndChest then does the routine's last step at once.
    barTween.Kill();
    if (chestRoutine) chestRoutine.Stop();
    EndChest();
    if (std::exchange(blocked_, false)) PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
    UIGameWin::Close();
    // Moved out before the call, so a second Close does not report again, and the local copy keeps
    // the object alive while OnClosed runs.
    const std::shared_ptr<UIVo> closed = std::exchange(vo, nullptr);
    if (closed && closed->OnClosed) closed->OnClosed();
}

void RegisterTurntableComponents() {
    using eng::ComponentRegistry;
    RegisterTurntableWheelComponents();
    ComponentRegistry::Register<GameWinTurnTable>("GameWinTurnTable");
    // A new field that templates set needs a line here and one in the hand-written copy
    // constructor, or clones lose its value.
    ENG_TEMPLATE_FIELD(GameWinTurnTable, leftPoint);
    ENG_TEMPLATE_FIELD(GameWinTurnTable, middlePoint);
    ENG_TEMPLATE_FIELD(GameWinTurnTable, rightPoint);
    ENG_TEMPLATE_FIELD(GameWinTurnTable, wheels);
    ENG_TEMPLATE_FIELD(GameWinTurnTable, btnGroups);
    ENG_TEMPLATE_FIELD(GameWinTurnTable, moveTime);
    ComponentRegistry::Register<UIGameWinTurnTablePage>("UIGameWinTurnTablePage");
}

}  // namespace Orvane
