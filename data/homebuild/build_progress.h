#pragma once

#include "data/config/shop_rows.h"
#include "data/save/shop_home_records.h"

// How far one home group is built, from 0 to 1: its last completed step over the group's
// last step number in the home-building table for that home type. A group whose only step
// is step 0 counts as one step, so nothing is divided by zero. 0 (logged) while the table
// has not arrived.
float GetProgress(const BuildHomeDataProess& proess, GameConfig::BuildType type);
