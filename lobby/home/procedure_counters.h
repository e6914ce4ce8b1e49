#pragma once

#include <string_view>

// The pop-up steps' "every n-th time" counters, int settings of the key-value store that
// outlive the run.
namespace Orvane::AutoPopExit {

bool HasAutoPopExit(std::string_view key);
void SetAutoPopExit(std::string_view key, int num);
// count plus the stored value when there is one, else count.
void AddAutoPopExit(std::string_view key, int count);
// At exitCount or beyond: back to 0 and true.
bool IsAutoPopExit(std::string_view key, int exitCount);
// True at the first qualifying call, then every exitCount-th (1, 6, 11, ... for 5).
bool CheckAutoPopExit(std::string_view key, int exitCount);
// True at every exitCount-th qualifying call, not the first (5, 10, 15, ... for 5).
bool CheckAutoPopExitNoFirst(std::string_view key, int exitCount);

}  // namespace Orvane::AutoPopExit

namespace Orvane {

// The level rule of the starter and no-ads pages: at unlock level + offset once (while the
// mark is not set), then every 8th level after it. Sets the mark when it uses it.
struct OfferLevelRule {
    bool holds = false;
    bool setMark = false;
};
OfferLevelRule EvaluateOfferLevelRule(int level, int unlockLevel, int offset, bool marked);

}  // namespace Orvane
