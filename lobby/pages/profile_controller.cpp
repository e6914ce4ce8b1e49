/*
 * Answers what the lobby shows about the player by reading the player record on each call and
 * looking up the matching skin, area or text row. No derived value is cached here, so a changed
 * record shows at the next call. The one write is SetUserId, which checks, stores, saves and then
 * announces the name. The random name and skin draws use the shared generator and leave the record
 * alone.
 */
#include "lobby/pages/profile_controller.h"

#include <algorithm>
#include <any>
#include <vector>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/number.h"
#include "engine/system/calendar.h"
#include "engine/system/random.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "lobby/pages/name_filter.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
constexpr const char* TAG = "Profile";
constexpr int kUnknownAreaText = 8012;

template <typename Row>
std::vector<const Row*> SortedRows(const std::vector<Row>& rows) {
    // These point into the table's own rows, so they are valid only while the table stays loaded.
    // Sorting by id makes a draw depend on the ids, not on the order the rows were stored in.
    std::vector<const Row*> sorted;
    for (const Row& row : rows) sorted.push_back(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) { return a->id < b->id; });
    return sorted;
}

}  // namespace

PlayerSaveData& ProfileController::Player() const {
    // Init keeps the pointer; until it has run, each call asks the save manager instead.
    if (data != nullptr) return *data;
    return *DataSaveManager::instance().GetData<PlayerSaveData>();
}

void ProfileController::Init() { data = DataSaveManager::instance().GetData<PlayerSaveData>(); }

std::string ProfileController::Head() const {
    const auto* row = SkinController::instance().CurrentSkinCfg();
    return row ? row->icon_path : std::string();
}

float ProfileController::HeadScale() const {
    const auto* row = SkinController::instance().CurrentSkinCfg();
    return row ? SkinController::ParseScale(row->scale) : 1.0f;
}

std::string ProfileController::UserId() const {
    const auto& player = Player();
    return player.uname.empty() ? "UserID" + player.uid : player.uname;
}

bool ProfileController::SetUserId(const std::string& name) {
    if (!NameFilter::IsStorable(name)) {
        QuenraLogger::LogWarning(TAG, "名字不合法，未保存");
        return false;
    }
    Player().uname = name;
    Player().SaveData();
    // Published last, so a listener that calls UserId() already gets the new name.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Profile_UpdateUserId, std::any(name));
    return true;
}

std::string ProfileController::Country() const {
    const auto& table = GameConfig::ConfigData::game_ranking;
    // An area id without a row, such as -1 in the tests, ends up at text 8012.
    const auto* row = table ? table->GetById(Player().areaId, false) : nullptr;
    return LanguageManager::GetLanguageTxt(row ? row->language_id : kUnknownAreaText);
}

std::string ProfileController::LoignT() const {
    const auto stamp = eng::number::ParseInt64(Player().first_login_time);
    if (!stamp) QuenraLogger::LogError(TAG, "first_login_time 不是数字：" + Player().first_login_time);
    // A time that is no number is logged and counts as 0, which reads 01/1970 in UTC+8.
    return eng::calendar::FormatLocal(stamp.value_or(0), "MM/yyyy");
}

int ProfileController::CurLev() const { return Player().level; }

std::string ProfileController::GetRandomUserFakeName() const {
    const auto& table = GameConfig::ConfigData::game_userfake;
    if (!table || table->Rows().empty()) return {};
    const auto rows = SortedRows(table->Rows());
    auto& random = eng::random::Shared();
    // The halves are drawn independently, so both may come from one row. The upper end of Range
    // has to be exclusive here, or rows.size() would index past the end.
    const auto* first = rows[static_cast<std::size_t>(random.Range(0, static_cast<int>(rows.size())))];
    const auto* second = rows[static_cast<std::size_t>(random.Range(0, static_cast<int>(rows.size())))];
    return first->Name1 + second->Name2;
}

int ProfileController::GetRandomUserFakeSkinId() const {
    const auto& skins = SkinController::instance().CfgList();
    if (skins.empty()) return SkinController::kDefaultSkinId;
    return skins[static_cast<std::size_t>(eng::random::Shared().Range(0, static_cast<int>(skins.size())))]->id;
}

}  // namespace Orvane
