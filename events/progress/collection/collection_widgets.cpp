/*
 * Shows the running level's collectibles while it is played and after it is won. On the game page,
 * GameCollectionItem gives a child slot to each open event, and the child enters its transform in
 * CollectionObj::MoveTargetDic as the place to fly to. A bus message then makes the child read its
 * count again from LevelController. ItemCollection reads the same controller once per Init and
 * changes no count. In both containers a slot's active flag doubles as its "taken" mark, so Init
 * first hides them all.
 */
#include "events/progress/collection/collection_widgets.h"

#include <any>
#include <string>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "events/progress/collection/collection_personal_controller.h"
#include "events/progress/collection/collection_race_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/state/puzzle_ports.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

constexpr int kEasterEggItem = 1300;

// Gives an empty path for an id that is neither event; GameCollectionItemChild::Init takes an
// empty path as a reason to stop.
std::string IconOf(int eventId) {
    if (eventId == CollectionRaceController::EVENT_ID)
        return CollectionRaceController::instance().GetCollectionImgPath(false);
    if (eventId == CollectionPersonalController::EVENT_ID)
        return CollectionPersonalController::instance().GetCollectionImgPath(false);
    return {};
}

void Show(eng::ui::Image* img, eng::ui::Text* text, bool on) {
    if (img) img->GetGameObject()->SetActive(on);
    if (text) text->GetGameObject()->SetActive(on);
}

}  // namespace

void GameCollectionItemChild::Init(int eventId) {
    // The id is stored before the icon check, so a counter without an icon still answers to its
    // event's updates but is not entered as a target.
    id = eventId;
    const std::string icon = IconOf(eventId);
    if (icon.empty()) return;
    if (auto* img = iconImg.Get()) img->SetSpriteName("Collection/" + icon);
    if (auto* text = numText.Get()) text->SetText("x0");
    // A later counter for the same event replaces the earlier one here, which is why OnDisable
    // compares transforms before it erases.
    CollectionObj::MoveTargetDic()[eventId] = GetTransform();
    Show(iconImg.Get(), numText.Get(), false);
}

void GameCollectionItemChild::OnEnable() {
    PubSubManager::instance().Register(Ev::EventId_Game_LevelCollectionUpdate, *this,
                                       PayloadHandler(this, &GameCollectionItemChild::OnCollectionUpdate));
}

void GameCollectionItemChild::OnDisable() {
    // The HasInstance check keeps a widget that is disabled during shutdown from creating the bus
    // again just to leave it.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    // a hidden counter is no target: a collectible flying then just lands
    auto& targets = CollectionObj::MoveTargetDic();
    if (const auto it = targets.find(id); it != targets.end() && it->second == GetTransform()) targets.erase(it);
}

void GameCollectionItemChild::OnCollectionUpdate(const std::any& payload) {
    const auto* info = std::any_cast<CollectionInfo>(&payload);
    // A payload of another type casts to null and is ignored. Id 0 means that Init has not run
    // yet, so such a counter takes no message.
    if (info == nullptr || info->id != id || id == 0) return;
    // The number comes from the controller, not from the message, so a missed or repeated message
    // cannot make the counter drift.
    const int n = LevelController::instance().GetLevelCollection(id, false);
    Show(iconImg.Get(), numText.Get(), n > 0);
    if (auto* text = numText.Get()) text->SetText(fmt::format("x{0}", n));
    // Ends a tween still running on this transform, so that two landings within 0.4 seconds do not
    // pile one punch on another.
    eng::tween::Complete(GetTransform());
    eng::tween::PunchScale(GetTransform(), {0.2f, 0.2f, 0.0f}, 0.4f, 12, 0.5f);
}

void GameCollectionItem::Init() {
    // Hiding the children also runs their OnDisable, which drops old fly targets before the new
    // ones are entered below.
    for (const auto& weak : gameCollectionItemChilds) {
        if (auto* child = weak.Get()) child->GetGameObject()->SetActive(false);
    }
    const auto firstFree = [this]() -> GameCollectionItemChild* {
        for (const auto& weak : gameCollectionItemChilds) {
            if (auto* child = weak.Get(); child && !child->GetGameObject()->ActiveSelf()) return child;
        }
        return nullptr;
    };
    const auto open = [&](int eventId) {
        if (auto* child = firstFree()) {
            // Activated first so that the next firstFree call sees the slot as taken; the child's
            // Init hides just the icon and number, not the slot. With no slot left, the event is
            // left out silently.
            child->GetGameObject()->SetActive(true);
            child->Init(eventId);
        }
    };
    if (CollectionPersonalController::instance().IsOpen()) open(CollectionPersonalController::EVENT_ID);
    if (CollectionRaceController::instance().IsOpen()) open(CollectionRaceController::EVENT_ID);
}

void ItemCollection::Init() {
    for (const auto& weak : items) {
        if (auto* slot = weak.Get()) slot->SetActive(false);
    }
    const auto fill = [this](const std::string& sprite, const std::string& count) {
        for (const auto& weak : items) {
            auto* slot = weak.Get();
            // An active slot was filled earlier in this Init. Because the slot is activated before
            // its parts are looked up, one that lacks an "Image" or "Count" is used up all the
            // same.
            if (slot == nullptr || slot->ActiveSelf()) continue;
            slot->SetActive(true);
            if (auto* icon = slot->FindChild("Image"); icon) {
                if (auto* img = icon->GetComponent<eng::ui::Image>()) img->SetSpriteName(sprite);
            }
            if (auto* text = slot->FindChild("Count"); text) {
                if (auto* t = text->GetComponent<eng::ui::Text>()) t->SetText(count);
            }
            return;
        }
    };
    const auto event = [&](int eventId, int multiplier) {
        const int n = LevelController::instance().GetLevelCollection(eventId, true);
        // Returning before fill keeps an event with no collectibles from taking a slot, so the
        // next one moves up.
        if (n <= 0) return;
        // The multiplier picks the colour and nothing else; n is printed as the controller gives
        // it. One race collectible under a double shows as an orange x2, not x4.
        const std::string count =
            multiplier >= 2 ? fmt::format("<color=#FF8713>x{0}</color>", n) : fmt::format("x{0}", n);
        fill("Collection/" + IconOf(eventId), count);
    };
    auto& personal = CollectionPersonalController::instance();
    if (personal.IsOpen()) event(CollectionPersonalController::EVENT_ID, personal.GetCollectionMuti());
    auto& race = CollectionRaceController::instance();
    if (race.IsOpen()) event(CollectionRaceController::EVENT_ID, race.GetCollectionMuti());
    const int eggs = PuzzlePorts::Get<EasterLevels>().GetStreakEggNum();
    if (eggs > 0) {
        auto& table = GameConfig::ConfigData::game_itemprop;
        const auto* row = table ? table->GetById(kEasterEggItem, false) : nullptr;
        // If the table or the row is missing, the eggs still take a slot and show their count,
        // with an empty sprite name.
        fill(row ? "Items/" + row->icon_path : std::string(), fmt::format("x{0}", eggs));
    }
}

// The strings are the names that templates use for these types and fields, so renaming one here
// means changing the templates too. Call this before a template that uses them is built.
void RegisterCollectionWidgetComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    ComponentRegistry::Register<GameCollectionItemChild>("GameCollectionItemChild");
    Fields<GameCollectionItemChild>::Add("iconImg", &GameCollectionItemChild::iconImg);
    Fields<GameCollectionItemChild>::Add("numText", &GameCollectionItemChild::numText);
    ComponentRegistry::Register<GameCollectionItem>("GameCollectionItem");
    Fields<GameCollectionItem>::Add("gameCollectionItemChilds", &GameCollectionItem::gameCollectionItemChilds);
    ComponentRegistry::Register<ItemCollection>("ItemCollection");
    Fields<ItemCollection>::Add("items", &ItemCollection::items);
}

}  // namespace Orvane
