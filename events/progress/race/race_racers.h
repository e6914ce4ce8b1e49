#pragma once

#include <string>

namespace Orvane {

// The simulated racers' looks: a name of two independently drawn halves of the fake-user
// table and a skin drawn from the skin table ("" and 0 without them).
std::string RandomRacerName();
int RandomRacerSkinId();

}  // namespace Orvane
