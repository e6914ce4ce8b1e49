#include "data/save/player_records.h"

#include "framework/time/timer_util.h"

PlayerSaveData::PlayerSaveData()
    : dailyZeroTimeStamp(Quenra::UI::Util::TimerUtil::GetServerDateZeroStamp()) {}
