#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"

namespace eng::net {

// How a request ended, in the four kinds the game tells apart.
enum class Result {
    Success,              // an answer with a status below 400
    ConnectionError,      // no connection, refused, time-out, TLS or certificate failure
    ProtocolError,        // the server answered with a status of 400 or more (body kept)
    DataProcessingError,  // something arrived but could not be read as an HTTP answer
};

const char* ToString(Result result);

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http:// or https://, certificates checked
    Fields headers;              // sent in this order
    std::string body;            // POST only
    std::string contentType;     // of the body; empty sends none
    float timeoutSeconds = 0;    // whole request; 0 keeps the transport's own limits
};

struct Response {
    Result result = Result::ConnectionError;
    int status = 0;     // 0 when no answer came
    std::string body;   // also for error statuses
    std::string error;  // empty on success
};

using Callback = std::function<void(const Response&)>;
using RequestId = std::uint64_t;

Request Get(std::string url, float timeoutSeconds = 0);
// Form-encoded POST; the fields go in the order given.
Request PostForm(std::string url, const Fields& fields, float timeoutSeconds = 0);
// A POST of text with its content type, e.g. JSON.
Request Post(std::string url, std::string body, std::string contentType, float timeoutSeconds = 0);

// application/x-www-form-urlencoded text of the fields, in order.
std::string FormEncode(const Fields& fields);

// Starts a request. It runs off the main thread; the callback runs on the main thread
// in the async phase of a later frame, never inside this call, and not at all once the
// owner is cancelled (a token from CancellationToken::OnDestroy goes with its object)
// or the request is cancelled. At most kMaxConnections run at once; the rest wait.
RequestId Send(Request request, Callback callback, CancellationToken owner = {});
void Cancel(RequestId id);
// Requests sent and not yet answered or cancelled.
int InFlight();

inline constexpr int kMaxConnections = 4;

// The game backend's base address (GAME_BACKEND_URL, no trailing "/"); empty when unset.
std::string BackendBaseUrl();

}  // namespace eng::net
