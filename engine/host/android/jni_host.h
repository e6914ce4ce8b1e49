#pragma once

#include <memory>

#include "engine/host/host.h"

namespace eng::host {

// The host activity over JNI: the activity SDL runs in and its Java class.
// Unavailable when there is no activity.
std::unique_ptr<Host> MakeAndroidHost();

}  // namespace eng::host
