#pragma once

#include <string>
#include <string_view>

#include "engine/json/json.h"

// What the logs and the shop may say about purchase, order and product texts. A token or
// an order text never goes into a log line or a message: product ids and quantities do,
// and a token only masked.
namespace Orvane::SDK {

// Why such a text did not read, without any of its text: the JSON reader's error quotes
// the offending value, which may be the purchase token. Names the member when it can.
std::string UnreadableReason(const eng::json::Status& status);

// The token's first and last four characters ("abcd...wxyz"); "..." for a token of eight
// characters or fewer, which would show whole.
std::string MaskToken(std::string_view token);

}  // namespace Orvane::SDK
