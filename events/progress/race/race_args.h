#pragma once

namespace Orvane::Module::Race {

// Base of the race's message payloads.
struct Args {};

// Payload of "EventID_Race_UserComplete": a racer finished (id 1 is the player) at that rank.
struct RaceUserCompleteArgs : Args {
    int id = 0;
    int rank = 0;
};

}  // namespace Orvane::Module::Race
