#pragma once

#include <string_view>

#include "data/config/data_ports.h"

namespace Orvane {

// The kinds of weekly task, as the task rows number them.
enum class WeeklyTaskType {
    None = 0,
    Level = 1,
    Turntable = 2,
    Login = 3,
    Revive = 4,
    Personal = 5,
    ItemConsume = 6,
    DailyBonus = 7,
    HomeBuild = 8,
    Inver = 9,
    Pass = 10,
    Shake = 11,
    Race_R1 = 101,
    Race_R2 = 102,
    Race_R3 = 103,
};

constexpr std::string_view ToString(WeeklyTaskType type) {
    switch (type) {
        case WeeklyTaskType::None: return "None";
        case WeeklyTaskType::Level: return "Level";
        case WeeklyTaskType::Turntable: return "Turntable";
        case WeeklyTaskType::Login: return "Login";
        case WeeklyTaskType::Revive: return "Revive";
        case WeeklyTaskType::Personal: return "Personal";
        case WeeklyTaskType::ItemConsume: return "ItemConsume";
        case WeeklyTaskType::DailyBonus: return "DailyBonus";
        case WeeklyTaskType::HomeBuild: return "HomeBuild";
        case WeeklyTaskType::Inver: return "Inver";
        case WeeklyTaskType::Pass: return "Pass";
        case WeeklyTaskType::Shake: return "Shake";
        case WeeklyTaskType::Race_R1: return "Race_R1";
        case WeeklyTaskType::Race_R2: return "Race_R2";
        case WeeklyTaskType::Race_R3: return "Race_R3";
    }
    return "";
}

// The weekly tasks, as the level flow, the pages and the lobby report progress to them, in
// `DataPorts`. Without the weekly tasks nothing is counted.
struct WeeklyTaskReports {
    virtual ~WeeklyTaskReports() = default;
    // Adds `num` to the tasks of that type and item.
    virtual void AddTask(WeeklyTaskType /*type*/, int /*num*/, int /*itemId*/ = 0) {}
    // Raises the tasks of that type and item to `num`; progress never goes down.
    virtual void SetTask(WeeklyTaskType /*type*/, int /*num*/, int /*itemId*/ = 0) {}
};

}  // namespace Orvane
