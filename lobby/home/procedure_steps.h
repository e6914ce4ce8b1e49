#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "lobby/home/procedure_chain.h"
#include "puzzle/level/level_page_vo.h"

namespace Orvane {

// What the steps read of the lobby opening they run for.
struct ProcedureContext {
    LevelExitType exitType = LevelExitType::None;
    // Opens a page by name with its payload (the page manager's by default).
    std::function<void(const std::string& page, std::any vo)> openPage;
};

// The chains of Part order for each way back to the lobby; the steps ask the features
// through the lobby's ports and read `context` when they run.
std::vector<ProcedureStep> NoneChain(const ProcedureContext& context);
std::vector<ProcedureStep> WinChain(const ProcedureContext& context);
std::vector<ProcedureStep> ExitChain(const ProcedureContext& context);
std::vector<ProcedureStep> OutCleanChain(const ProcedureContext& context);
// Belongs to no chain.
ProcedureStep ProcedureWeeklyTask(const ProcedureContext& context);

// The chain for an exit type.
std::vector<ProcedureStep> ChainFor(LevelExitType exitType, const ProcedureContext& context);

}  // namespace Orvane
