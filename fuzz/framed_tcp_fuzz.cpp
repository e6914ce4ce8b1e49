// What a TCP server sends the framed client: frames of message id, body length and body
// (32-bit little-endian), arriving cut at any point. Input: the first byte sets the size of
// the reads the bytes arrive in, the rest is the stream. The frames handed out, written
// again, must be the stream's beginning, nothing may be handed out that did not come, and
// what was not handed out must still be held, unless a broken head closed the connection
// (a closed socket reads no more, so nothing is fed after that).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/log.h"
#include "framework/net/socket_client.h"
#include "fuzz_input.h"

namespace {

void PutInt32(std::vector<std::uint8_t>& out, int value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

constexpr std::size_t kHead = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    Orvane::SocketClient client("fuzz");
    std::vector<std::uint8_t> framed;
    client.onMessage = [&framed](int id, std::vector<std::uint8_t> body) {
        PutInt32(framed, id);
        PutInt32(framed, static_cast<int>(body.size()));
        framed.insert(framed.end(), body.begin(), body.end());
    };
    std::size_t fed = 0;
    for (; fed < stream.size() && client.Status() != Orvane::SocketStatus::CLOSE; fed += chunk)
        client.OnReceived(stream.subspan(fed, std::min(chunk, stream.size() - fed)));
    fed = std::min(fed, stream.size());

    if (framed.size() > fed) FuzzFail("more came out than went in");
    if (!std::equal(framed.begin(), framed.end(), stream.begin())) FuzzFail("the frames are not the stream's");
    if (client.Status() == Orvane::SocketStatus::CLOSE) {
        if (client.BufferedBytes() != 0 || client.MsgLength() != -1) FuzzFail("a closed connection still holds bytes");
        return 0;
    }
    const std::size_t pendingHead = client.MsgLength() >= 0 ? kHead : 0;
    if (framed.size() + pendingHead + static_cast<std::size_t>(client.BufferedBytes()) != fed)
        FuzzFail("bytes that came were neither handed out nor kept");
    return 0;
}
