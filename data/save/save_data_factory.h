#pragma once

#include <memory>
#include <string_view>

#include "data/save/base_data.h"

class SaveDataFactory {
public:
    // A new record of the type named `name`; a plain BaseData (and the error logged)
    // when no record type has that name.
    static std::unique_ptr<BaseData> Create(std::string_view name);
};
