/*
 * Keeps pop-up counters in the preference store and works out when a level-based offer is due. The
 * Check functions count a call and then let IsAutoPopExit compare and reset, so asking them
 * changes the stored state.
 */
#include "lobby/home/procedure_counters.h"

#include "data/save/prefs_data_service.h"

namespace Orvane::AutoPopExit {

bool HasAutoPopExit(std::string_view key) { return PrefsDataService::HasSetting(key); }

void SetAutoPopExit(std::string_view key, int num) { PrefsDataService::SetInt(key, num); }

void AddAutoPopExit(std::string_view key, int count) {
    const int stored = HasAutoPopExit(key) ? PrefsDataService::GetInt(key) : 0;
    SetAutoPopExit(key, stored + count);
}

bool IsAutoPopExit(std::string_view key, int exitCount) {
    if (!HasAutoPopExit(key) || PrefsDataService::GetInt(key) < exitCount) return false;
    SetAutoPopExit(key, 0);
    return true;
}

bool CheckAutoPopExit(std::string_view key, int exitCount) {
    // The first call stores 0 without counting itself. With 5, calls 2 to 6 then raise the count
    // to 5, and call 6 answers true.
    if (!HasAutoPopExit(key)) {
        SetAutoPopExit(key, 0);
        return true;
    }
    AddAutoPopExit(key, 1);
    return IsAutoPopExit(key, exitCount);
}

bool CheckAutoPopExitNoFirst(std::string_view key, int exitCount) {
    if (!HasAutoPopExit(key)) SetAutoPopExit(key, 0);
    AddAutoPopExit(key, 1);
    return IsAutoPopExit(key, exitCount);
}

}  // namespace Orvane::AutoPopExit

namespace Orvane {

OfferLevelRule EvaluateOfferLevelRule(int level, int unlockLevel, int offset, bool marked) {
    const int d = level - (unlockLevel + offset);
    if (d == 0 && !marked) return {true, true};
    // The d >= 1 test keeps out levels before the due one, since -8 % 8 is 0 too.
    return {d >= 1 && d % 8 == 0, false};
}

}  // namespace Orvane
