#include "data/items/item_controller.h"

#include <any>
#include <charconv>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_ports.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/save/shop_home_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/sdk/track_ports.h"
#include "engine/assets/asset.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/widget_ports.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::TimerUtil;

// Every event's super properties carry the coins and props held, once the inventory is up.
struct LiveTrackedItems final : TrackedItems {
    std::optional<int> ItemCount(int id) const override {
        if (!ItemController::HasInstance() || !ItemController::instance().IsInit()) return std::nullopt;
        return ItemController::instance().GetItemCount(id);
    }
};

std::string Key(int id) {
    return std::to_string(id);
}

std::int64_t Now() {
    return TimerUtil::GetTimeStamp(true);
}

GameConfig::Game_ItemPropCfg* ItemRow(int id) {
    if (!GameConfig::ConfigData::game_itemprop) {
        eng::log::Error(fmt::format("Game_ItemPropCfg 不存在当前 id:{0}", id));
        return nullptr;
    }
    return GameConfig::ConfigData::game_itemprop->GetById(id);
}

// The whole text as a decimal int.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

void Track(const char* name, const TrackProperties& properties) {
    GameTrackEvent::TrackEvent(name, properties);
}

template <typename Icon>
std::string CollectibleImgPath(bool isBig) {
    return eng::Guarded(
        "collection icon", [isBig] { return DataPorts::Get<Icon>().ImgPath(isBig); }, std::string());
}

}  // namespace

ItemController::ItemController() : ownerId_(eng::NextObjectId()) {}

ItemController::~ItemController() {
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(ownerId_);
}

PlayerSaveData& ItemController::Record() const {
    // a caller ahead of Init still reaches the one player record
    auto* self = const_cast<ItemController*>(this);
    if (self->playerSaveData == nullptr)
        self->playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>();
    return *self->playerSaveData;
}

void ItemController::SavePlayer() {
    Record().SaveData();
}

void ItemController::Init() {
    playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>();
    itemUnitDic[ItemId::Energy_Infinite] = 8011;
    TimerManager::instance().Register(1.0f, ownerId_, TimerCallback(this, &ItemController::OnTimeUpdate),
                                      true);
    DataPorts::Install<TrackedItems>(std::make_shared<LiveTrackedItems>());
    InstallWidgetPorts();
    isInit_ = true;
}

namespace {

// The shared widgets (currency bars, reward bubbles) read the inventory through this.
struct InventoryShelf : ItemShelf {
    int ItemCount(int id) const override {
        return ItemController::HasInstance() ? ItemController::instance().GetItemCount(id) : 0;
    }
    bool ItemRowExists(int id) const override {
        return GameConfig::ConfigData::game_itemprop &&
               GameConfig::ConfigData::game_itemprop->GetById(id, false);
    }
    std::string ItemCountDesc(int id, int count) const override {
        return ItemController::HasInstance() ? ItemController::instance().GetItemCountDesc(id, count)
                                             : fmt::format("x{0}", count);
    }
    void LoadItemIcon(int id, SpriteCallback cb, bool isBig) override {
        if (!ItemController::HasInstance()) return;
        ItemController::instance().LoadItemIcon(
            id,
            [cb = std::move(cb)](const std::shared_ptr<eng::assets::Sprite>& sprite) {
                if (sprite && cb) cb(sprite->Name());
            },
            isBig);
    }
};

}  // namespace

void ItemController::InstallWidgetPorts() {
    WidgetPorts::Install<ItemShelf>(std::make_shared<InventoryShelf>());
}

void ItemController::AddItem(int id, int num, const std::string& scene) {
    GameConfig::Game_ItemPropCfg* row = ItemRow(id);
    if (row == nullptr) {
        eng::log::Error(
            fmt::format("AddItem refused: item {0} has no row ({1} from \"{2}\")", id, num, scene));
        return;
    }
    const auto type = static_cast<ItemType>(row->type);
    // check everything before changing anything, so a grant is whole or not at all
    int skinId = 0;
    if (type == ItemType::Skin && !ParseInt(row->param, skinId)) {
        eng::log::Error(
            fmt::format("AddItem refused: skin item {0} has the unreadable skin id \"{1}\"", id, row->param));
        return;
    }
    // the coins and the piggy bank's count of them reach the store together, or a kill
    // between the two saves leaves the bag and the bank apart for good
    std::optional<SaveCommit> piggyCommit;
    if (id == static_cast<int>(ItemId::Pigge) && num > 0) piggyCommit.emplace("PiggyCoins");
    auto& record = Record();
    if (type != ItemType::Endless) {
        const auto it = record.itemDic.find(Key(id));
        const std::int64_t next =
            static_cast<std::int64_t>(it == record.itemDic.end() ? 0 : it->second) + num;
        if (next < 0 || next > std::numeric_limits<int>::max()) {
            eng::log::Error(
                fmt::format("AddItem refused: item {0} would hold {1} (\"{2}\")", id, next, scene));
            return;
        }
    }

    if (type == ItemType::Endless) {
        AddItemEndless(id, num);
    } else {
        record.itemDic[Key(id)] += num;
    }
    if (type == ItemType::Skin) {
        eng::Guarded("skin unlock", [&] { DataPorts::Get<SkinUnlocks>().SkinUnlock(skinId); });
    }
    if (num > 0) {
        if (id == static_cast<int>(ItemId::WinningStreak)) {
            eng::Guarded("winning streak fill", [] { DataPorts::Get<WinningStreakFill>().AddMax(); });
        }
        if (id == static_cast<int>(ItemId::Pigge)) {
            auto* piggy = DataSaveManager::instance().GetData<PiggyBankData>();
            if (piggy != nullptr) {
                piggy->CacheProcess += num;
                piggy->AutoSave();
            }
        }
    }
    AddItemUseCount(id, num);
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Item_UpdateNum, id);
    if (id == static_cast<int>(ItemId::UniversalCard)) {
        Track(GameTrackEventConfig::Ticket_get,
              {{GameTrackEventConfig::item, id}, {GameTrackEventConfig::scene, scene}});
    } else if (id == static_cast<int>(ItemId::Coin)) {
        Track(GameTrackEventConfig::Coin_get,
              {{GameTrackEventConfig::num, num}, {GameTrackEventConfig::change_reason, scene}});
    }
}

bool ItemController::UseItem(int id, int num, const std::string& scene) {
    if (num <= 0) {
        eng::log::Error(fmt::format("UseItem refused: amount {0} of item {1} (\"{2}\")", num, id, scene));
        return false;
    }
    auto& record = Record();
    const auto it = record.itemDic.find(Key(id));
    if (it == record.itemDic.end() || it->second < num) {
        eng::log::Warning(fmt::format("UseItem refused: {0} of item {1} wanted, {2} held (\"{3}\")", num, id,
                                      it == record.itemDic.end() ? 0 : it->second, scene));
        return false;
    }
    it->second -= num;
    SavePlayer();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Item_Consume,
                                      Module::Race::ItemConsumeArgs{id, num});
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Item_UpdateNum, id);
    switch (static_cast<ItemId>(id)) {
        case ItemId::UniversalCard:
            Track(GameTrackEventConfig::Ticket_use,
                  {{GameTrackEventConfig::item, id}, {GameTrackEventConfig::scene, scene}});
            break;
        case ItemId::Coin:
            Track(GameTrackEventConfig::Coin_cost,
                  {{GameTrackEventConfig::num, num}, {GameTrackEventConfig::change_reason, scene}});
            break;
        case ItemId::AddSpareItem:
            GameTrackEvent::TrackEvent(GameTrackEventConfig::Prop01_cost);
            break;
        case ItemId::BreakItem:
            GameTrackEvent::TrackEvent(GameTrackEventConfig::Prop02_cost);
            break;
        case ItemId::ClearNail:
            GameTrackEvent::TrackEvent(GameTrackEventConfig::Prop03_cost);
            break;
        default:
            break;
    }
    return true;
}

int ItemController::GetItemCount(int id) const {
    const auto& dic = Record().itemDic;
    const auto it = dic.find(Key(id));
    return it == dic.end() ? 0 : it->second;
}

void ItemController::ClearItemCount(int id) {
    auto& dic = Record().itemDic;
    const auto it = dic.find(Key(id));
    if (it != dic.end()) it->second = 0;
}

int ItemController::GetItemUseCount(int id) const {
    const auto& dic = Record().itemUseDic;
    const auto it = dic.find(Key(id));
    return it == dic.end() ? 0 : it->second;
}

void ItemController::AddItemUseCount(int id, int num) {
    Record().itemUseDic[Key(id)] += num;
    SavePlayer();
}

void ItemController::AddItemEndless(int id, int minute) {
    std::int64_t& expiry = Record().itemEndlessDic[Key(id)];
    const std::int64_t now = Now();
    const std::int64_t base = now < expiry ? expiry : now;
    expiry = base + static_cast<std::int64_t>(minute) * 60;
}

bool ItemController::IsItemEndless(int id) const {
    return Now() < GetItemEndlessTime(id);
}

std::int64_t ItemController::GetItemEndlessTime(int id) const {
    const auto& dic = Record().itemEndlessDic;
    const auto it = dic.find(Key(id));
    return it == dic.end() ? 0 : it->second;
}

std::string ItemController::GetUnitById(ItemId id) const {
    const auto it = itemUnitDic.find(id);
    if (it == itemUnitDic.end()) return {};
    return LanguageManager::GetLanguageTxt(it->second);
}

std::string ItemController::GetItemCountDesc(int id, int count) const {
    const GameConfig::Game_ItemPropCfg* row = ItemRow(id);
    if (row == nullptr) return {};
    if (static_cast<ItemType>(row->type) == ItemType::Endless) return fmt::format("{0}m", count);
    return fmt::format("x{0}", count);
}

void ItemController::LoadItemIcon(int id, SpriteCallback spCB, bool isBig) {
    if (id == static_cast<int>(ItemId::CollectionPersonalx2) ||
        id == static_cast<int>(ItemId::CollectionRacex2)) {
        const std::string name = id == static_cast<int>(ItemId::CollectionPersonalx2)
                                     ? CollectibleImgPath<CollectionPersonalIcon>(isBig)
                                     : CollectibleImgPath<CollectionRaceIcon>(isBig);
        ResLoader::LoadSpriteAtlasCollection([name, spCB = std::move(spCB)](auto atlas) {
            if (spCB) spCB(atlas ? atlas->GetSprite(name) : nullptr);
        });
        return;
    }
    const GameConfig::Game_ItemPropCfg* row = ItemRow(id);
    if (row == nullptr) return;
    const std::string name = isBig ? row->icon_reward_path : row->icon_path;
    ResLoader::LoadSpriteAtlasItemProp([name, spCB = std::move(spCB)](auto atlas) {
        if (spCB) spCB(atlas ? atlas->GetSprite(name) : nullptr);
    });
}

void ItemController::OnTimeUpdate() {
    updateTimer += 1;
    if (updateTimer < 2) return;
    auto& dic = Record().itemEndlessDic;
    const std::int64_t now = Now();
    for (auto it = dic.begin(); it != dic.end(); ++it) {
        if (it->second <= now) {
            dic.erase(it);
            SavePlayer();
            return;
        }
    }
}

}  // namespace Orvane
