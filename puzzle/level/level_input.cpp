// The level driver's frame and input: the gift and idle timers, taps on nails and the hammer.

#include "puzzle/level/level_manager.h"

#include "data/config/level_rows.h"
#include "data/config/tesk_config.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_config.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/nail_obj.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

// A model that has arrived is set up before the pause check, so a driver paused in the meantime
// still finishes its load. The timers, turning, shake and input below it run only while the level
// is unpaused, not yet complete and its stage is ready.
void LevelManager::Update() {
    if (waitingForModel_ && LevelObj()) FinishLoad();
    if (isPause_ || isComplete_ || !isStageComplete_) return;
    const float dt = eng::Time::DeltaTime();
    inGamePassTime_ += dt;
    const auto& gift = TeskConfig::data().INGAME_RANDOM_GIFT;
    // The gift row holds the least player level first and the seconds of play second: with {10,
    // 60}, a level 10 player gets the message 60 seconds in. The flag goes up before the publish,
    // so later frames don't send it again.
    if (!isShowRandomGift_ && gift.size() >= 2 && inGamePassTime_ >= static_cast<float>(gift[1]) &&
        PlayerLevel() >= gift[0]) {
        isShowRandomGift_ = true;
        PubSubManager::instance().Publish(Ev::EventId_Game_LevelRandomGiftBox);
        QuenraLogger::Log("弹出礼包");
    }
    userTouchTimer_ += dt;
    // The timer starts over each time it runs out, so the idle message repeats until a press in
    // TapStep clears the count. A press in hammer mode does not clear it.
    if (userTouchTimer_ >= userTouchDuration_) {
        userTouchTimer_ = 0.0f;
        PubSubManager::instance().Publish(Ev::EventId_Game_5SecWithoutTouch);
    }
    UpdateRotate();
    const glm::vec3 g = eng::input::Acceleration();
    UpdateShake(g.x, g.y, g.z);
    // With two or more fingers down the frame ends here, so a pinch neither taps a nail nor
    // strikes with the hammer, and TapStep's deferred work waits as well.
    if (eng::input::TouchCount() > 1) return;
    if (isBreakItem_) {
        HammerStep();
        return;
    }
    TapStep();
}

// The press puts a plate in focus and notes time and place; the release drops the focus and then
// decides whether it was a tap. Deferred work closes the step even when nothing is touched, except
// on the frames that return early.
void LevelManager::TapStep() {
    const eng::input::Pointer pointer = eng::input::PrimaryPointer();
    eng::physics::RaycastHit hit;
    if (pointer.pressedThisFrame) {
        userTouchTimer_ = 0.0f;
        if (!eng::input::IsPointerOverUi()) {
            touchLastTime_ = eng::Time::UnscaledTimeSinceStart();
            if (mainCamera && eng::physics::Raycast(mainCamera->ScreenPointToRay(pointer.position), hit)) {
                ItemObj* item = hit.gameObject ? hit.gameObject->GetComponent<ItemObj>() : nullptr;
                if (item) AddFocusItemMesh(item);
            }
            lastTouchPos_ = pointer.position;
        }
    }
    if (pointer.releasedThisFrame) {
        removeFocusItemMesh();
        const glm::vec2 moved = pointer.position - lastTouchPos_;
        // The distance is compared squared: 3 pixels right and 3 up give 18 and pass, 4 and 3 give
        // 25 and fail. The raycast stands last, so it is cast only when the cheaper checks hold.
        bool tap = !eng::input::IsPointerOverUi() &&
                   eng::Time::UnscaledTimeSinceStart() - touchLastTime_ <= static_cast<double>(kTapSeconds) &&
                   glm::dot(moved, moved) < kTapMoveSquared && mainCamera &&
                   eng::physics::Raycast(mainCamera->ScreenPointToRay(pointer.position), hit);
        if (tap && hit.gameObject) {
            if (auto* collect = hit.gameObject->GetComponent<CollectionObj>()) {
                collect->OnClick();
                return;
            }
        }
        NailObj* nail = tap && hit.gameObject ? hit.gameObject->GetComponent<NailObj>() : nullptr;
        if (nail && nail->State() == NailObjState::None) {
            // A refused nail ends the step here, before the rope handling and the vibration.
            if (!IsCanSelectNail(nail)) return;
            SelectNail(nail, false, true);
            DealWithRope(std::vector<std::any>{eng::Weak<NailObj>(nail), true});
            NimbetSDK::instance().Vibrate(30);
        }
    }
    DeferredTick();
}

// The old focus is dropped first, so at most one plate is shown pressed.
void LevelManager::AddFocusItemMesh(ItemObj* itemObj) {
    removeFocusItemMesh();
    focusItemObj_ = itemObj;
    itemObj->SetMeshFocus(true);
}

ItemObj* LevelManager::FocusItemObj() const { return focusItemObj_.Get(); }

void LevelManager::removeFocusItemMesh() {
    // The weak handle reads null once the plate is destroyed, as when a restart comes under the
    // finger.
    if (ItemObj* item = focusItemObj_.Get()) item->SetMeshFocus(false);
    focusItemObj_ = nullptr;
}

// Only the time is checked, not the movement: a quick drag strikes whatever lies under the finger
// when it lifts.
void LevelManager::HammerStep() {
    const eng::input::Pointer pointer = eng::input::PrimaryPointer();
    if (pointer.pressedThisFrame) {
        touchLastTime_ = eng::Time::UnscaledTimeSinceStart();
        return;
    }
    if (!pointer.releasedThisFrame) return;
    removeFocusItemMesh();
    if (eng::Time::UnscaledTimeSinceStart() - touchLastTime_ > static_cast<double>(kTapSeconds) ||
        eng::input::IsPointerOverUi()) {
        return;
    }
    eng::physics::RaycastHit hit;
    if (!mainCamera || !eng::physics::Raycast(mainCamera->ScreenPointToRay(pointer.position), hit) || !hit.gameObject) {
        return;
    }
    ItemObj* item = hit.gameObject->GetComponent<ItemObj>();
    if (!item) {
        // A hit on a nail counts as a hit on the plate it belongs to.
        if (auto* nail = hit.gameObject->GetComponent<NailObj>()) item = nail->GetItemObj();
    }
    if (!item) return;
    if (!item->IsCanBreak() || !item->IsNailUnlock()) {
        // the tips page explains why; the hammer stays armed
        QuenraLogger::Log(TAG, item->IsCanBreak() ? "物品未解锁" : "物品不能敲碎");
        // A plate that is both unbreakable and locked gets text 68, the unbreakable one.
        const int text = item->IsCanBreak() ? 10 : 68;
        OpenPageByName(UIConfig::UITipsPage, LanguageManager::GetLanguageTxt(text));
        return;
    }
    item->BreakItem();
    // The hammer is put away only after a blow lands; a miss or a refusal returns earlier and
    // leaves it armed.
    isBreakItem_ = false;
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_Game_SetBottomText, std::vector<std::any>{false, std::string()});
    bus.Publish(Ev::EventId_Game_UsePropBreakItem);
    if (prop2Effect && mainCamera) {
        prop2Effect->SetPosition(hit.point - 20.0f * mainCamera->GetTransform()->Forward());
        // Switching it off and on again gives an effect still active from the last blow a fresh
        // start.
        prop2Effect->GetGameObject()->SetActive(false);
        prop2Effect->GetGameObject()->SetActive(true);
    }
}

}  // namespace Orvane
