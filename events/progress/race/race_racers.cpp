/*
 * Picks random rows from the config tables through one shared helper, and falls back to an empty
 * name or skin 0 when a table is absent or has no rows.
 */
#include "events/progress/race/race_racers.h"

#include <vector>

#include "data/config/config_data.h"
#include "engine/system/random.h"

namespace Orvane {
namespace {

template <typename Row>
const Row* DrawRow(const std::vector<Row*>& rows) {
    // Tested before the draw because an empty list has no valid index.
    if (rows.empty()) return nullptr;
    return rows[static_cast<std::size_t>(eng::random::Shared().Range(0, static_cast<int>(rows.size())))];
}

}  // namespace

std::string RandomRacerName() {
    auto& table = GameConfig::ConfigData::game_userfake;
    if (!table) return {};
    const auto* first = DrawRow(table->GetAll());
    const auto* second = DrawRow(table->GetAll());
    if (first == nullptr || second == nullptr) return {};
    return first->Name1 + second->Name2;
}

int RandomRacerSkinId() {
    auto& table = GameConfig::ConfigData::game_skin;
    if (!table) return 0;
    const auto* row = DrawRow(table->GetAll());
    return row ? row->id : 0;
}

}  // namespace Orvane
