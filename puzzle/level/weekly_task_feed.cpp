/*
 * Turns the finished level's nail counts and star reward into weekly task reports: first the
 * total, then one for each colour with nails, then the stars.
 */
#include "puzzle/level/weekly_task_feed.h"

#include "data/config/global_config.h"
#include "data/config/weekly_task_ports.h"
#include "data/items/item_id.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

void ReportWinToWeeklyTasks() {
    constexpr int kNail0 = static_cast<int>(ItemId::Nail_0);  // every colour; Nail_c is Nail_0 + c
    constexpr int kColours = 10;
    auto& tasks = DataPorts::Get<WeeklyTaskReports>();
    tasks.AddTask(WeeklyTaskType::Level, LevelGlobal::MaxNailNum(), kNail0);
    const auto& byColour = LevelGlobal::CurrentNailNumDic();
    for (int c = 1; c <= kColours; ++c) {
        const auto it = byColour.find(static_cast<MatchColorType>(c));
        // Colours that are missing or at zero are skipped; 40 nails of colour 2 are reported under
        // kNail0 + 2.
        if (it != byColour.end() && it->second > 0) tasks.AddTask(WeeklyTaskType::Level, it->second, kNail0 + c);
    }
    tasks.AddTask(WeeklyTaskType::Level, GlobalConfig::LevelWin_GetStar(), static_cast<int>(ItemId::Star));
}

}  // namespace Orvane
