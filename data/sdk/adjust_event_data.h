#pragma once

#include <map>
#include <string>

// Attribution tokens of the maker's attribution account.
struct AdjustEventData {
    static const std::map<int, std::string>& LevelEvents();
    static constexpr char Purchase_NoAds[] = "k3q8wd";
    static constexpr char Purchase_SpecialPack[] = "p7m2xa";
    static constexpr char level_win[] = "w4n9lv";
};
