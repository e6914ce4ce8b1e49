#pragma once

#include <string>
#include <vector>

#include "engine/json/fields.h"

namespace Orvane {

// The tunable settings the backend may send at start-up; each field's name is its key in
// the reply, and the values below are what the game plays with when no reply comes. A key
// a reply leaves out keeps its value here.
struct TeskConfigData {
    int GM = 0;
    int TLS = 0;
    // on, duration, multiplier, limit, maximum
    std::vector<float> SHAKE_INFO{1.0f, 0.5f, 300.0f, 500.0f, 1500.0f};
    std::vector<int> LEVEL_IDS;
    std::vector<int> BUILDLEVEL_IDS;
    std::vector<int> EASTERLEVEL_IDS;
    // level schedules: [start level, interval]
    std::vector<int> INTER_INFO{4, 1};
    std::vector<int> INTER_INFO_Build{4, 1};
    std::vector<int> INTER_INFO_Easter{4, 1};
    std::vector<int> NO_ADS_INFO{4, 3};
    // [start level, losses between]
    std::vector<int> INTER_INFO_LOSE{4, 2};
    std::vector<int> NO_ADS_INFO_LOSE{4, 6};
    std::vector<int> REVIEW{5};
    // unlock level of each feature, indexed by SystemUnlockType
    std::vector<int> SYSTEM_LEVEL{1, 5, 9999, 1, 5, 6, 2, 4, 5, 6, 9, 9999, 9, 9, 10, 3, 11, 9, 7, 2, 9, 7};
    std::string LEVEL_IDS_GUID = "Root/Model/Level_1(Clone)/f0001_1/Dingzi01";
    int PURCHASE_FIRST_REWARD = 1;
    // [minimum level, seconds of play]
    std::vector<int> INGAME_RANDOM_GIFT{5, 360};
    // [active, festival type]
    std::vector<int> FESTIVAL{1, 1};
    std::vector<std::string> FESTIVAL_TIME{"2024-12-2", "2025-1-12"};
    std::vector<int> INTERCONFIG{1};
    std::vector<int> SPLASHCONFIG;
    // "A|B": a normal level on model A plays model B
    std::vector<std::string> HIDDEN_LEVEL;
    std::vector<int> BANNER_INFO;
    std::vector<int> BANNER_INFO_Build;
    std::vector<int> BANNER_INFO_Easter;
    // "chain", "Ice": features switched off
    std::vector<std::string> HIDDEN_FUNC;
    std::vector<std::string> LEVEL_CHAIN_GUIDE{"566",
                                               "Root/Model/Level_1277(Clone)/f1277_4/Dingzi01 (3)/Dingzi01"};
    std::vector<std::string> LEVEL_ICE_GUIDE{"541", "Root/Model/Level_1270(Clone)/f1270_2"};
    std::vector<std::string> EASTER_TIME{"2025-04-11 00:00:00", "2025-05-01 00:00:00"};
};
ENG_JSON_FIELDS(TeskConfigData, GM, TLS, SHAKE_INFO, LEVEL_IDS, BUILDLEVEL_IDS, EASTERLEVEL_IDS, INTER_INFO,
                INTER_INFO_Build, INTER_INFO_Easter, NO_ADS_INFO, INTER_INFO_LOSE, NO_ADS_INFO_LOSE, REVIEW,
                SYSTEM_LEVEL, LEVEL_IDS_GUID, PURCHASE_FIRST_REWARD, INGAME_RANDOM_GIFT, FESTIVAL,
                FESTIVAL_TIME, INTERCONFIG, SPLASHCONFIG, HIDDEN_LEVEL, BANNER_INFO, BANNER_INFO_Build,
                BANNER_INFO_Easter, HIDDEN_FUNC, LEVEL_CHAIN_GUIDE, LEVEL_ICE_GUIDE, EASTER_TIME)

// The settings in force: the defaults from first use until start-up replaces them.
class TeskConfig {
public:
    static TeskConfigData& data();
    static void Init(TeskConfigData data);
};

}  // namespace Orvane
