#pragma once

// Every save record type.
#include "data/save/player_records.h"
#include "data/save/progress_event_records.h"
#include "data/save/seasonal_event_records.h"
#include "data/save/shop_home_records.h"
