#pragma once

#include <memory>
#include <string>

#include "engine/net/transport.h"

namespace eng::net::detail {

std::unique_ptr<Transport> MakeHttplibTransport();
// "HTTP/1.1 404 Not Found": the error text of an error status, the fake's too.
std::string StatusLine(int status);

// Joins the loop if not done yet; TCP clients ride on the web replies' hook.
void EnsureHooked();
// Hands TCP events that worker threads queued to their clients; main thread.
void PumpTcp();

}  // namespace eng::net::detail
