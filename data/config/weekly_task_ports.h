#pragma once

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

// The weekly tasks, as the level flow, the pages and the lobby report progress to them, in
// `DataPorts`. Without the weekly tasks nothing is counted.
struct WeeklyTaskReports {
    virtual ~WeeklyTaskReports() = default;
    virtual void AddTask(WeeklyTaskType /*type*/, int /*num*/, int /*itemId*/ = 0) {}
};

}  // namespace Orvane
