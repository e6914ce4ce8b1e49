/*
 * Drives the prop buttons of the game page, the locks on match positions and the title's
 * difficulty sprite. A prop button's state is worked out in UpdateUI from the shared free list and
 * the item count, and a click then acts on that stored state: use an owned prop, open the page
 * that offers one, or use a free one. Use is requested over the event bus with a callback that
 * settles the cost, so the button itself never applies the prop's effect. Locks listen on the same
 * bus and hide when their own id is unlocked.
 */
#include "puzzle/pages/prop_item.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/items/item_controller.h"
#include "engine/anim/animation.h"
#include "engine/core/lazy.h"
#include "engine/scene/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

constexpr int kTextNoMoreSlots = 11;
constexpr int kTextSpareRowEmpty = 56;

// One list for all prop items: a free use belongs to the prop type, not to a single button, and
// outlasts the button that granted it.
eng::Lazy<std::vector<PropType>>& FreeList() {
    static eng::Lazy<std::vector<PropType>> list;
    return list;
}

eng::GameObject* Child(eng::GameObject* go, const char* path) { return go ? go->FindChild(path) : nullptr; }

void SetActive(const eng::Weak<eng::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void OpenTips(int textId) {
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UITipsPage), LanguageManager::GetLanguageTxt(textId));
}

}  // namespace

// A prop with nothing to work on shows why instead of selling it; true when it did.
bool RefusePropWithNothingToDo(PropType type) {
    LevelManager* driver = LevelController::instance().GetLevelManager();
    // With no level manager there is nothing to check against, so the prop is not refused and the
    // caller carries on.
    if (driver == nullptr) return false;
    if (type == PropType::AddSpareSlot && driver->IsSpareObjMaxSlot()) {
        OpenTips(kTextNoMoreSlots);
        return true;
    }
    if (type == PropType::ClearNail && driver->GetSpareObjNum() == 0) {
        OpenTips(kTextSpareRowEmpty);
        return true;
    }
    return false;
}

std::vector<PropType>& PropItem::FreePropList() { return FreeList().Get(); }

void PropItem::AddFreePropList(PropType type) {
    auto& list = FreePropList();
    // Keeps each type at most once, so granting the same prop twice still gives one free use.
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

void PropItem::RemoveFreePropList(PropType type) {
    auto& list = FreePropList();
    list.erase(std::remove(list.begin(), list.end(), type), list.end());
}

void PropItem::InitEvent() {
    ABehaviour::InitEvent();
    eng::GameObject* go = GetGameObject();
    bgTran = Child(go, "Bg");
    bg2Tran = Child(go, "Bg2");
    numObj = Child(go, "Num");
    addObj = Child(go, "Add");
    lockObj = Child(go, "Lock");
    clockObj = Child(go, "Clock");
    nameText = FindChildComponent<eng::ui::Text>(go, "Name");
    numText = FindChildComponent<eng::ui::Text>(go, "Num/Text");
    anim = go->GetComponent<eng::anim::Animation>();
    button = go->GetComponent<AButton>();
    if (button) button->SetClickCallback([this] { OnBtnClick(); });
    if (numText) numText->SetText("");
}

// Only subscribes; the badges and the state are not refreshed here but on the next UpdateUI.
void PropItem::OnEnable() {
    ABehaviour::OnEnable();
    auto& bus = PubSubManager::instance();
    bus.Register(Config::EventId_Game_UpdateProp, *this, PlainHandler(this, &PropItem::UpdateUI));
    bus.Register(Config::EventID_Item_UpdateNum, *this, PayloadHandler(this, &PropItem::OnItemUpdateNum));
    bus.Register(Config::EventId_Game_LevelRestart, *this, PlainHandler(this, &PropItem::OnLeaveLevel));
    bus.Register(Config::EventId_Game_LevelExit, *this, PlainHandler(this, &PropItem::OnLeaveLevel));
}

void PropItem::OnDisable() {
    // One call by instance id drops the subscriptions made in OnEnable, so a disabled item
    // receives no events through them.
    PubSubManager::instance().unRegister(GetInstanceId());
    ABehaviour::OnDisable();
}

void PropItem::OnItemUpdateNum(const std::any& param) {
    // The pointer form of any_cast gives null for an empty payload or another type instead of
    // throwing, so such an event is ignored.
    const int* id = std::any_cast<int>(&param);
    if (id != nullptr && *id == ItemId()) UpdateUI();
}

// A free use lasts only for the attempt it was granted in: restarting or leaving the level takes
// it back for this item's type.
void PropItem::OnLeaveLevel() { RemoveFreePropList(propType); }

void PropItem::UpdateUI() {
    const int count = ItemController::instance().GetItemCount(ItemId());
    const auto& free = FreePropList();
    // The free list is checked before the count, so a player holding 3 of a free prop sees the
    // free look and the click spends none of them.
    if (std::find(free.begin(), free.end(), propType) != free.end())
        state = kStateFree;
    else
        state = count <= 0 ? kStateNone : kStateOwned;
    // Everything goes off first, since each state turns on only its own parts. With a count of 2
    // and no free use, Bg and Num come back on and the text reads 2; with 0, Bg and Add do.
    for (auto* badge : {&numObj, &lockObj, &addObj, &clockObj, &bgTran, &bg2Tran}) SetActive(*badge, false);
    eng::GameObject* shown = nullptr;
    if (state == kStateOwned) {
        shown = bgTran.Get();
        SetActive(numObj, true);
        if (numText) numText->SetText(std::to_string(count));
        UpdateName();
    } else if (state == kStateNone) {
        shown = bgTran.Get();
        SetActive(addObj, true);
        UpdateName();
    } else {
        shown = bg2Tran.Get();
        SetActive(clockObj, true);
    }
    if (shown != nullptr) {
        shown->SetActive(true);
        // The button's target graphic has to follow the background now visible, because the states
        // switch between Bg and Bg2.
        if (button) button->SetTargetGraphic(shown->GetComponent<eng::ui::Graphic>());
    }
    for (auto* g : GetGameObject()->GetComponentsInChildren<eng::ui::Graphic>(true)) {
        g->Effects().grey = false;
        g->Effects().shine = false;
    }
}

void PropItem::UpdateName() {
    int textId = 0;
    switch (propType) {
        case PropType::AddSpareSlot:
            textId = 5003;
            break;
        case PropType::BreakItem:
            textId = 5004;
            break;
        case PropType::ClearNail:
            textId = 5005;
            break;
        default:
            return;
    }
    if (nameText) nameText->SetText(LanguageManager::GetLanguageTxt(textId));
}

void PropItem::OnBtnClick() {
    auto& bus = PubSubManager::instance();
    // Published before the state is looked at, so listeners hear of clicks that end up doing
    // nothing or are refused.
    bus.Publish(Config::EventId_Game_ClickProp, propType);
    // Copied to locals so that the callbacks below capture plain values and not this item, which
    // may be gone by the time they run.
    const PropType type = propType;
    const int itemId = ItemId();
    if (state == kStateOwned) {
        // The state dates from the last UpdateUI, so the count is asked again; if the last one has
        // been spent meanwhile, the click does nothing.
        if (ItemController::instance().GetItemCount(itemId) <= 0) return;
        // The item is subtracted only when the event's receiver runs the callback; if it never
        // does, the count stays as it was. The update event comes after UseItem so that the
        // buttons redraw with the new count.
        bus.Publish(Config::EventId_Game_UseProp, PropUseInfo{type, [itemId] {
                                                                  ItemController::instance().UseItem(itemId, 1, "");
                                                                  PubSubManager::instance().Publish(
                                                                      Config::EventId_Game_UpdateProp);
                                                              }});
    } else if (state == kStateNone) {
        // Checked before the page opens, so a player is not offered a prop that the level cannot
        // use now.
        if (RefusePropWithNothingToDo(type)) return;
        auto vo = std::make_shared<UIGamePropPageVo>();
        vo->propType = type;
        vo->itemId = itemId;
        UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGamePropPage), vo);
    } else if (state == kStateFree) {
        bus.Publish(Config::EventId_Game_UseProp, PropUseInfo{type, [type] {
                                                                  PubSubManager::instance().Publish(
                                                                      Config::EventId_Game_UpdateProp);
                                                                  RemoveFreePropList(type);
                                                              }});
    }
}

void PropItem::SetFree() {
    AddFreePropList(propType);
    UpdateUI();
    eng::Transform* t = button ? button->GetTransform() : GetTransform();
    // Finishes a tween still running on this transform first, so that a repeated punch does not
    // start from a scale caught in mid-swing.
    eng::tween::Complete(t);
    eng::tween::PunchScale(t, glm::vec3(0.2f, 0.2f, 0.0f), 0.4f, 12, 0.5f);
}

// The tutorial's highlight: the template's clips pulse the button and hang a finger over it.
void PropItem::PlayAnim() {
    if (anim) anim->Play(kClipShow);
}

void PropItem::StopAnim() {
    if (anim) anim->Play(kClipIdle);
}

void MatchLockItem::InitEvent() {
    ABehaviour::InitEvent();
    adObj = Child(GetGameObject(), "Ad");
    goldObj = Child(GetGameObject(), "Gold");
    if (auto* btn = GetGameObject()->GetComponent<AButton>()) btn->SetClickCallback([this] { OnButtonClick(); });
}

void MatchLockItem::OnEnable() {
    ABehaviour::OnEnable();
    auto& bus = PubSubManager::instance();
    bus.Register(Config::EventId_Game_SetMatchObjUnlock, *this, PayloadHandler(this, &MatchLockItem::OnUnlock));
    bus.Register(Config::EventId_Game_ReviveSetMatchObjUnlock, *this,
                 PayloadHandler(this, &MatchLockItem::OnReviveUnlock));
}

void MatchLockItem::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    ABehaviour::OnDisable();
}

// Sets the id that the unlock events are compared with, so it must be called before those events
// can match this lock.
void MatchLockItem::Init(int id) {
    lockId_ = id;
    SetActive(adObj, false);
    SetActive(goldObj, false);
}

void MatchLockItem::OnUnlock(const std::any& param) {
    const int* id = std::any_cast<int>(&param);
    if (id != nullptr && *id == lockId_) GetGameObject()->SetActive(false);
}

void MatchLockItem::OnReviveUnlock(const std::any& param) {
    const int* id = std::any_cast<int>(&param);
    // the driver opens the position itself; the lock only goes
    if (id == nullptr || *id != lockId_) return;
    GetGameObject()->SetActive(false);
}

void MatchLockItem::OnButtonClick() {
    auto vo = std::make_shared<UIGamePropPageVo>();
    vo->propType = PropType::UnlockBox;
    vo->itemId = kItemUnlockBox;
    // The lock's id travels with the request, telling the prop page which position is to be
    // opened.
    vo->param = lockId_;
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGamePropPage), vo);
}

}  // namespace Orvane


namespace Orvane {

// Looks the level up on each enabling, so a title shown again after the level changed picks up the
// new difficulty.
void TitleLevel::OnEnable() { Apply(GlobalConfig::GetLevelCfg(LevelGlobal::Level())); }

// A negative difficulty would index before the list: it keeps the sprite too.
void TitleLevel::Apply(const GameConfig::Game_LevelCfg* row) {
    if (row == nullptr || !img) return;
    const int difficult = row->difficult;
    // With three sprites, difficulties 0 to 2 pick one, while 3 leaves the current sprite in
    // place.
    if (difficult < 0 || difficult >= static_cast<int>(diffSps.size())) return;
    img->SetSpriteName(diffSps[static_cast<size_t>(difficult)]);
}

}  // namespace Orvane
