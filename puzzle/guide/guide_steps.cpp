/*
 * Carries out the single tutorial steps on top of a shared command base. Init finds the step's
 * target and puts up the finger, hint, mask or animation; game events, button clicks or, for
 * turning and pinching, input polled in Update then lead to Finish. Destroy takes back what Init
 * changed on the pages and the model. A step that can't find its target hands the path to
 * MissingTarget and leaves Init before it locks the rotation or shows a hint.
 */
#include "puzzle/guide/guide_steps.h"

#include <string>
#include <utility>

#include <glm/gtx/norm.hpp>

#include "data/config/tesk_config.h"
#include "data/items/item_id.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/guide_ports.h"
#include "puzzle/guide/ui_guide_page.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/pages/ui_game_page.h"
#include "puzzle/pages/ui_game_revive_page.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

// These numbers are language text ids: hint 5 shows the text that GetLanguageTxt(5) returns.
constexpr int kHintTap = 5;
constexpr int kHintTurn = 6;
constexpr int kHintPinch = 50;
constexpr int kHintHammer = 45;
constexpr int kHintChain = 69;
constexpr int kHintIce = 70;
constexpr const char* kStep1DefaultPath = "Root/Model/Level_1(Clone)/f0001_1/Dingzi01";

// Built on first use and kept until exit, so GuidePath can hand out references into it. Remote
// changes go to the other config object and leave these defaults alone.
const TeskConfigData& BuiltIn() {
    static const TeskConfigData defaults;
    return defaults;
}

void Publish(const char* id, std::any payload = {}) { PubSubManager::instance().Publish(id, std::move(payload)); }

}  // namespace

// ---- level 1 ----

void GuideCommondStep1::Init() {
    Subscribe(Ev::EventId_Game_SelectNail, PlainHandler(this, &GuideCommondStep1::OnSelectNail));
    const std::string& path = TeskConfig::data().LEVEL_IDS_GUID;
    eng::Transform* target = FindLevelTarget(path);
    // A configured path that leads nowhere falls back to the default nail; only when both fail is
    // the step given up, and then the configured path is reported.
    if (target == nullptr) target = FindLevelTarget(kStep1DefaultPath);
    if (target == nullptr) {
        MissingTarget(path);
        return;
    }
    if (page) page->SetFingerFollow3D(target, false);
    RotationLock(true);
    BottomHintOn(kHintTap);
}

void GuideCommondStep1::Destroy() {
    GuideCommand::Destroy();
    // Runs even if Init left early without taking the lock.
    RotationLock(false);
    BottomHintOff();
}

void GuideCommondStep2::Init() {
    startTime_ = eng::Time::RealTimeSinceStart();
    // Zero marks that no position has been stored yet.
    lastPos_ = glm::vec2(0.0f);
    if (page) page->ActiveFingerRotate(true);
    BottomHintOn(kHintTurn);
}

void GuideCommondStep2::Destroy() {
    GuideCommand::Destroy();
    BottomHintOff();
}

void GuideCommondStep2::Update(float) {
    if (!page) return;  // not set up yet
    const eng::input::Pointer pointer = eng::input::PrimaryPointer();
    // The quiet time counts from Init in real time, so a finger still down from the previous step
    // can't end this one at once.
    if (!pointer.held || eng::Time::RealTimeSinceStart() - startTime_ <= kQuietSeconds) return;
    // Compares the squared length, so a touch exactly at the screen origin also counts as not
    // stored.
    if (glm::length2(lastPos_) < 1e-10f) {
        lastPos_ = pointer.position;
        return;
    }
    // There is no minimum distance: with (300, 700) stored, a pointer at (330, 700) finishes the
    // step. The stored position is never moved on, so lifting the finger and touching elsewhere
    // counts too.
    if (glm::distance(pointer.position, lastPos_) > 0.0f) Finish();
}

void GuideCommondStep3::Init() {
    isScale_ = false;
    lastDistance_ = 0.0f;
    if (page) page->ActiveFingerScale(true);
    BottomHintOn(kHintPinch);
}

void GuideCommondStep3::Destroy() {
    GuideCommand::Destroy();
    BottomHintOff();
}

void GuideCommondStep3::Update(float) {
    // Exactly two touches are needed; a third finger pauses the step without clearing the stored
    // spacing.
    if (!page || eng::input::TouchCount() != 2) return;
    const float distance = glm::distance(eng::input::GetTouch(0).position, eng::input::GetTouch(1).position);
    if (!isScale_) {
        isScale_ = true;
        lastDistance_ = distance;
        return;
    }
    const float previous = lastDistance_;
    lastDistance_ = distance;
    // Either direction counts, and so does the smallest change. The first frame with two fingers
    // only stores a spacing, since there is nothing to compare it with.
    if (distance != previous) Finish();
}

// ---- props ----

void GuideCommondProp1::Init() {
    Subscribe(Ev::EventId_Game_ClickProp, PayloadHandler(this, &GuideCommondProp1::OnClickProp));
    // A second way to end the step, besides a click on the prop itself.
    Subscribe(Ev::EventId_Game_SphareObjNumChanged, PlainHandler(this, &GuideCommondProp1::OnSpareChanged));
    if (UIGamePage* game = GamePage()) {
        game->SetGuideMaskActive(true);
        game->PlayPropItemAnim(propType_);
    }
    BottomHintOn(hintId_);
}

void GuideCommondProp1::Destroy() {
    GuideCommand::Destroy();
    // The page is looked up again because it may have gone since Init.
    if (UIGamePage* game = GamePage()) {
        game->SetGuideMaskActive(false);
        game->StopPropItemAnim(propType_);
    }
    BottomHintOff();
}

void GuideCommondProp1::OnClickProp(const std::any& payload) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such events and clicks on other props are ignored.
    if (const auto* type = std::any_cast<PropType>(&payload); type && *type == propType_) Finish();
}

void GuideCommondProp1::OnSpareChanged() {
    LevelManager* driver = LevelDriver();
    // Two remaining spares end the step, while one keeps it open.
    if (driver != nullptr && driver->GetSpareObjRemain() > 1) Finish();
}

void GuideCommondProp2::Init() {
    Subscribe(Ev::EventId_Game_SelectNail, PlainHandler(this, &GuideCommondProp2::OnAnything));
    // The plain handler drops the payload, because a click on whichever prop is enough here.
    Subscribe(Ev::EventId_Game_ClickProp, PlainHandler(this, &GuideCommondProp2::OnAnything));
    Subscribe(Ev::EventId_Game_SetMatchObjUnlock, PlainHandler(this, &GuideCommondProp2::OnAnything));
    BottomHintOn(kHintHammer);
    if (UIGamePage* game = GamePage()) game->PlayPropItemAnim(PropType::BreakItem);
}

void GuideCommondProp2::Destroy() {
    GuideCommand::Destroy();
    if (UIGamePage* game = GamePage()) game->StopPropItemAnim(PropType::BreakItem);
    BottomHintOff();
}

// ---- the first revive ----

void GuideCommondAdCard::Init() {
    // Must be set before OnReward: without a reward page the gift counts as closed straight away,
    // and the close callback checks this flag.
    alive_ = true;
    // Holds off input until the gift page is up, when the open callback unblocks the screen.
    Publish(Ev::EventId_ScreenBlock);
    RewardInfo card;
    card.id = static_cast<int>(ItemId::UniversalCard);
    card.count = 1;
    // the gift is recorded at once: a player who leaves now keeps the card and never gets a second
    GuideController::instance().SaveGuideData(GuideType::AdCard);
    constexpr int kCardBox = 2;
    // the gift page may outlive this step: its close reaches the step only while both are there
    PuzzlePorts::Get<GuideRewardPage>().OnReward(
        {card}, [] { Publish(Ev::EventId_ScreenUnblock); },
        [self = eng::Weak<GuideCommondAdCard>(this)] {
            // The weak pointer covers a deleted step, and the flag covers one that was destroyed
            // as a step but still exists as an object.
            if (GuideCommondAdCard* step = self.Get(); step != nullptr && step->alive_) step->ShowCardButton();
        },
        kCardBox, "Free");
}

void GuideCommondAdCard::ShowCardButton() {
    auto* revive =
        dynamic_cast<UIGameRevivePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGameRevivePage)));
    // The revive page may have closed while the gift was showing; the step then ends without
    // pointing at anything.
    if (revive == nullptr || !page) {
        Finish();
        return;
    }
    // All buttons of the page are hooked, not just the card's, and each is remembered so that
    // Destroy can unhook it.
    for (AButton* button : revive->GetGameObject()->GetComponentsInChildren<AButton>(true)) {
        button->OnClick().AddListener(eng::Delegate<void()>(this, &GuideCommondAdCard::OnRevivePageClick));
        buttons_.emplace_back(button);
    }
    revive->SetAdTipActive(true);
    if (eng::Transform* card = revive->AdCardTran()) page->SetFingerFollow2D(card, false);
    page->ActiveRoll(false);
}

void GuideCommondAdCard::Destroy() {
    // Cleared first, so a gift page that closes later no longer reaches this step.
    alive_ = false;
    GuideCommand::Destroy();
    for (auto& button : buttons_) {
        // The delegate is built anew, so it must name the same object and method as the one that
        // was added.
        if (button) button->OnClick().RemoveListener(eng::Delegate<void()>(this, &GuideCommondAdCard::OnRevivePageClick));
    }
    buttons_.clear();
    if (auto* revive =
            dynamic_cast<UIGameRevivePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGameRevivePage))))
        revive->SetAdTipActive(false);
}

// ---- back from the win page ----

void GuideCommondWinBack::Init() {
    UIBase* win = UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGameWinPage));
    eng::GameObject* close =
        win != nullptr && win->GetGameObject()->ActiveInHierarchy() ? win->GetGameObject()->FindChild("Panel/CloseBtn") : nullptr;
    auto* button = close != nullptr ? close->GetComponent<eng::ui::Button>() : nullptr;
    auto* rect = close != nullptr ? eng::ui::AsRect(close->GetTransform()) : nullptr;
    // All checks come before anything is moved, so an early exit leaves the win page as it was and
    // Destroy with nothing to put back.
    if (button == nullptr || rect == nullptr || !page || page->Mask() == nullptr) {
        MissingTarget("UIGameWinPage/Panel/CloseBtn");
        return;
    }
    button_ = button;
    parent_ = win->GetGameObject()->FindChild("Panel")->GetTransform();
    // Read before the move, because an anchored position is relative to the parent.
    anchoredPosition_ = rect->AnchoredPosition();
    // above the mask, where it stood
    rect->SetParent(page->Mask(), true);
    page->ActiveMask(true);
    page->SetFingerFollow2D(rect, true);
    button->OnClick().AddListener(eng::Delegate<void()>(this, &GuideCommondWinBack::OnClose));
}

void GuideCommondWinBack::Destroy() {
    // Empty when Init gave up early or the button is gone; there is nothing to restore then.
    if (eng::ui::Button* button = button_.Get()) {
        button->OnClick().RemoveListener(eng::Delegate<void()>(this, &GuideCommondWinBack::OnClose));
        if (parent_) {
            auto* rect = eng::ui::AsRect(button->GetTransform());
            // The parent has to come back first, since the scale and anchored position set next
            // are relative to it.
            rect->SetParent(parent_.Get(), true);
            rect->SetLocalScale(glm::vec3(1.0f));
            rect->SetAnchoredPosition(anchoredPosition_);
        }
    }
    button_ = nullptr;
    parent_ = nullptr;
    // Comes last here, so the button has already left the overlay's mask when the base does its
    // clean-up.
    GuideCommand::Destroy();
}

// ---- chains and ice ----

void GuideCommondChainLevel::Init() {
    Subscribe(Ev::EventId_Game_SelectNail, PlainHandler(this, &GuideCommondChainLevel::OnSelectNail));
    // The built-in path replaces only a missing remote entry. A remote path that finds no object
    // ends the step, with no second try as on level 1.
    const std::string& path = GuideController::GuidePath(TeskConfig::data().LEVEL_CHAIN_GUIDE, BuiltIn().LEVEL_CHAIN_GUIDE);
    eng::Transform* target = FindLevelTarget(path);
    if (target == nullptr) {
        MissingTarget(path);
        return;
    }
    if (page) page->SetFingerFollow3D(target, false);
    RotationLock(true);
    BottomHintOn(kHintChain);
}

void GuideCommondChainLevel::Destroy() {
    GuideCommand::Destroy();
    RotationLock(false);
    BottomHintOff();
}

void GuideCommondIceLevel::Init() {
    Subscribe(Ev::EventId_Game_SelectNail, PlainHandler(this, &GuideCommondIceLevel::OnSelectNail));
    nails_.clear();
    const std::string& path = GuideController::GuidePath(TeskConfig::data().LEVEL_ICE_GUIDE, BuiltIn().LEVEL_ICE_GUIDE);
    eng::Transform* target = FindLevelTarget(path);
    ItemObj* item = target != nullptr ? target->GetGameObject()->GetComponent<ItemObj>() : nullptr;
    if (item != nullptr) {
        for (NailObj* nail : item->GetNormalNailObjs(kNails)) nails_.emplace_back(nail);
    }
    // At least three nails are needed: a plate that yields two counts as a missing target.
    if (item == nullptr || nails_.size() <= 2) {
        MissingTarget(path);
        return;
    }
    if (page) page->SetFingerFollow3D(nails_.front()->GetTransform(), false);
    RotationLock(true);
    BottomHintOn(kHintIce);
}

void GuideCommondIceLevel::OnSelectNail() {
    // The front entry goes whichever nail was selected. With A, B and C listed, taking some other
    // nail D leaves B and C and moves the finger to B.
    if (!nails_.empty()) nails_.erase(nails_.begin());
    while (!nails_.empty()) {
        NailObj* next = nails_.front().Get();
        // Entries already taken off the model or deleted are skipped, so if B has gone in the
        // meantime the finger goes straight to C. An emptied list finishes the step.
        if (next != nullptr && next->State() == NailObjState::None) {
            if (page) page->SetFingerFollow3D(next->GetTransform(), false);
            return;
        }
        nails_.erase(nails_.begin());
    }
    Finish();
}

void GuideCommondIceLevel::Destroy() {
    GuideCommand::Destroy();
    nails_.clear();
    RotationLock(false);
    BottomHintOff();
}

}  // namespace Orvane
