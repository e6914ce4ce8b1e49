#pragma once

#include "engine/json/fields.h"

// Base of every config row: the row's key, unique within its table.
struct IConfig {
    int id = 0;
};
ENG_JSON_FIELDS(IConfig, id)
