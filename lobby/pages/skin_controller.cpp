/*
 * Keeps the player's skins: which are unlocked, which is worn and which waits for its pop-up, all
 * held in the player record, with the skin table giving the rows. Init has to run first, as it
 * binds the record and fills the id-ordered list that unlocking, the grid and the random icon
 * walk. Changes are written to the record and saved before they are announced on the bus, so a
 * listener that asks back gets the new state.
 */
#include "lobby/pages/skin_controller.h"

#include <algorithm>
#include <any>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/number.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "engine/system/random.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;
constexpr const char* TAG = "Skin";

}  // namespace

// Before Init has bound the record it is looked up on each call, so record queries work early too.
PlayerSaveData& SkinController::Player() const {
    if (playerSaveData != nullptr) return *playerSaveData;
    return *DataSaveManager::instance().GetData<PlayerSaveData>();
}

const GameConfig::Game_SkinCfg* SkinController::Row(int id) {
    const auto& table = GameConfig::ConfigData::game_skin;
    return table ? table->GetById(id, false) : nullptr;
}

void SkinController::Init() {
    playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>();
    cfgList.clear();
    // The list holds addresses of the table's own rows, so it is good only while that table stays
    // loaded; after a reload Init must run again.
    if (const auto& table = GameConfig::ConfigData::game_skin)
        for (const auto& row : table->Rows()) cfgList.push_back(&row);
    // Id order matters later: CheckUnlock leaves the highest new id waiting, and front() is the
    // lowest id when the default skin has no row.
    std::stable_sort(cfgList.begin(), cfgList.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    auto& player = Player();
    // With no rows at all the worn id is left alone, so a table that failed to load does not cost
    // the player their skin.
    if (Row(player.currentSkinId) == nullptr && !cfgList.empty()) {
        const int fallback = Row(kDefaultSkinId) != nullptr ? kDefaultSkinId : cfgList.front()->id;
        QuenraLogger::LogWarning(TAG, fmt::format("穿戴的皮肤 {0} 已不存在，换回 {1}", player.currentSkinId, fallback));
        player.currentSkinId = fallback;
        player.SaveData();
    }
}

bool SkinController::IsUnlock(int id) const {
    const auto& list = Player().skinUnlockList;
    return std::find(list.begin(), list.end(), id) != list.end();
}

void SkinController::SetUnlock(int id) {
    // A repeated unlock stops here, so the list holds no duplicates and no second pop-up or event
    // follows.
    if (IsUnlock(id)) return;
    auto& player = Player();
    player.skinUnlockList.push_back(id);
    // There is one waiting slot, so a later unlock replaces an earlier one that was not yet shown.
    player.cacheSkinId = id;
    player.SaveData();
    PubSubManager::instance().Publish(Ev::EventId_Skin_SetUnlock, std::any(id));
}

int SkinController::GetCacheSkinId() const { return Player().cacheSkinId; }

void SkinController::ClearCacheSkinId() {
    Player().cacheSkinId = -1;
    Player().SaveData();
}

void SkinController::CheckUnlock() {
    // The comparison is strict because this level is not won yet: at 11 a skin asking for 10
    // unlocks, while one asking for 11 waits until 12.
    const int next = Player().level;  // the next level to play
    for (const auto* row : cfgList)
        if (!IsUnlock(row->id) && row->unlock_type == 0 && row->unlock_param < next) SetUnlock(row->id);
}

int SkinController::CurUnlockCount() const { return static_cast<int>(Player().skinUnlockList.size()); }

int SkinController::CurrentSkinId() const { return Player().currentSkinId; }

void SkinController::SetSkinId(int id) {
    Player().currentSkinId = id;
    Player().SaveData();
    PubSubManager::instance().Publish(Ev::EventId_Skin_SetCurrentSkinId, std::any(id));
}

std::string SkinController::GetRandomSkinIconPath() const {
    if (cfgList.empty()) return {};
    // Draws from all skins, locked ones included; the upper end must be exclusive for the index to
    // stay inside the list.
    const int pick = eng::random::Shared().Range(0, static_cast<int>(cfgList.size()));
    return cfgList[static_cast<std::size_t>(pick)]->icon_path;
}

const GameConfig::Game_SkinCfg* SkinController::CurrentSkinCfg() const {
    if (const auto* row = Row(CurrentSkinId())) return row;
    if (const auto* row = Row(kDefaultSkinId)) return row;
    return cfgList.empty() ? nullptr : cfgList.front();
}

std::vector<SkinItemData> SkinController::GridRows() const {
    // Two passes over the sorted rows keep id order within each group. Walking the rows instead of
    // the unlocked list also drops unlocked ids that have no row.
    std::vector<int> ids;
    for (const auto* row : cfgList)
        if (IsUnlock(row->id)) ids.push_back(row->id);
    for (const auto* row : cfgList)
        if (!IsUnlock(row->id)) ids.push_back(row->id);
    std::vector<SkinItemData> rows;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A new row opens at i = 0, 3, 6, so back() exists before it is used. Seven ids give three
        // rows, the last one keeping two zeros.
        if (i % 3 == 0) rows.emplace_back();
        rows.back().Ids[i % 3] = ids[i];
    }
    return rows;
}

float SkinController::ParseScale(const std::string& text) {
    if (text.empty()) return 1.0f;
    const auto value = eng::number::ParseFloat(text);
    return value ? *value : 1.0f;
}

std::string SkinController::WinRateText(int wins, int plays) {
    // Returns before the division, so zero plays never divide.
    if (plays <= 0) return "100%";
    const float rate = static_cast<float>(wins) / static_cast<float>(plays) * 100.0f;
    if (rate >= 100.0f) return "100%";
    return eng::number::FormatFixed(static_cast<double>(rate), 2) + "%";
}

}  // namespace Orvane
