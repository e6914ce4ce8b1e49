#pragma once

namespace Orvane {

// Puts the remote settings in force once they have arrived (start-up, after the remote
// config request): the GM and log switches, the remote level numbering of the three level
// tables with their sorted lists, the auto-rotate option and the "account_gm" user property.
struct ReceiveTesk {
    static void Apply();
};

}  // namespace Orvane
