#pragma once

#include <string>

// Clip names below "Assets/Adr/Audio/", played with ".ogg".
struct AudioConfig {
    static constexpr char BGM[] = "BGM";
    static constexpr char BGM2[] = "BGM02";
    static constexpr char BGMChristmas[] = "BGMChris";
    static constexpr char ButtonClick[] = "ButtonClick";
    static constexpr char BoxClose[] = "BoxClose";
    static constexpr char CollectProgress[] = "CollectProgress";
    static constexpr char DingziBox[] = "DingziBox";
    static constexpr char DingziBar[] = "DingziBar";
    static constexpr char DingziClick01[] = "DingziClick01";
    static constexpr char PropKong[] = "PropKong";
    static constexpr char PropQiaosui[] = "PropQiaosui";
    static constexpr char PropClean[] = "PropClean";
    static constexpr char Reward[] = "Reward";
    static constexpr char GameLose[] = "GameLose";
    static constexpr char GameWin[] = "GameWin";
    static constexpr char Chest_jump[] = "Chest_jump";
    static constexpr char Chest_open[] = "Chest_open";
    static constexpr char MainpageGetStar[] = "MainpageGetStar";
    static constexpr char BuildAreaComplete[] = "BuildAreaComplete";
    static constexpr char BuildComplete[] = "BuildComplete";
    static constexpr char TurntableStart[] = "TurntableStart";
    static constexpr char TurntableReward[] = "TurntableReward";
    static constexpr char TurntableProgress[] = "TurntableProgress";
    static constexpr char MainpageSwitch[] = "MainpageSwitch";
    static constexpr char prop_in[] = "prop_in";
    static constexpr char level_ClickItemEvent[] = "level_ClickItemEvent";
    static constexpr char progress_broken[] = "progress_broken";
    static constexpr char progress[] = "progress";
    static constexpr char Popups[] = "popups";

    // Payload of "EventId_PlayAudioLoop".
    struct AudioData {
        std::string path;
        int loopCount = 1;
    };
};
