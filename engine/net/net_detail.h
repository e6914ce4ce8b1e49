#pragma once

#include <memory>

#include "engine/net/transport.h"

namespace eng::net::detail {

std::unique_ptr<Transport> MakeHttplibTransport();

// Joins the loop if not done yet; TCP clients ride on the web replies' hook.
void EnsureHooked();
// Hands TCP events that worker threads queued to their clients; main thread.
void PumpTcp();

}  // namespace eng::net::detail
