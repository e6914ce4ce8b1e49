#pragma once

namespace Orvane {

// A tutorial step's identity; its number is its key in the player record's guide map.
enum class GuideType {
    None = 0,
    Step1 = 1,
    Step2 = 2,
    Step3 = 3,
    Prop1 = 4,
    Prop2 = 5,
    Prop3 = 6,
    Shake = 7,
    AdCard = 8,
    Turntable = 9,
    TurntableBack = 10,
    WinBack = 11,
    CollectionPersonal = 12,
    CollectionRace = 13,
    BuildHome = 14,
    ChainLevel = 15,
    IceLevel = 16,
    BuildLevel1 = 17,
    BuildLevel2 = 18,
    EaterAct1 = 201,
    EaterAct3 = 203,
    EaterAct4 = 204,
};

// The enum's name, as the log lines print it.
const char* ToString(GuideType type);

}  // namespace Orvane
