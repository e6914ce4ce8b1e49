#pragma once

#include <string>
#include <variant>

#include "data/config/progress_event_rows.h"

namespace Orvane {

// A read-only view over one row of either task table (the old one for records written
// before the new table, the new one after); every part of the weekly tasks reads rows
// through it.
class WeeklyTaskConfig {
    std::variant<const GameConfig::Game_WeeklyTaskCfg*, const GameConfig::Game_WeeklyTaskNewCfg*> row_;

    // both tables have the same columns
    template <typename F>
    decltype(auto) Read(F&& f) const {
        return std::visit([&f](const auto* row) -> decltype(auto) { return f(*row); }, row_);
    }

public:
    explicit WeeklyTaskConfig(const GameConfig::Game_WeeklyTaskCfg& row) : row_(&row) {}
    explicit WeeklyTaskConfig(const GameConfig::Game_WeeklyTaskNewCfg& row) : row_(&row) {}

    bool isNewCfg() const { return std::holds_alternative<const GameConfig::Game_WeeklyTaskNewCfg*>(row_); }
    int id() const { return Read([](const auto& r) { return r.id; }); }
    int Group() const { return Read([](const auto& r) { return r.Group; }); }
    const std::string& Name() const { return Read([](const auto& r) -> const std::string& { return r.Name; }); }
    int n_languageId() const { return Read([](const auto& r) { return r.n_languageId; }); }
    const std::string& Desc() const { return Read([](const auto& r) -> const std::string& { return r.Desc; }); }
    int d_languageId() const { return Read([](const auto& r) { return r.d_languageId; }); }
    int Type() const { return Read([](const auto& r) { return r.Type; }); }
    int RewardQuality() const { return Read([](const auto& r) { return r.RewardQuality; }); }
    int TargetNum() const { return Read([](const auto& r) { return r.TargetNum; }); }
    int TargetItemId() const { return Read([](const auto& r) { return r.TargetItemId; }); }
    const std::string& Icon() const { return Read([](const auto& r) -> const std::string& { return r.Icon; }); }
    int UnlockLevel() const { return Read([](const auto& r) { return r.UnlockLevel; }); }
};

}  // namespace Orvane
