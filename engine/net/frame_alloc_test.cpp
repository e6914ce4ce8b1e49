// This test program counts every heap allocation (the benchmarks' counter), so a test can
// see whether a steady frame with the web and socket pumps in the loop touches the heap.

#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "engine/loop/loop.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http.h"
#include "engine/net/tcp_client.h"
#include "engine/testing/app_fixture.h"

namespace eng::net {
namespace {

class NetFrameAllocations : public testing::AppFixture {};

TEST_F(NetFrameAllocations, SteadyFramesWithTheWebAndSocketPumpsDoNotTouchTheHeap) {
    auto& fake = FakeTransport::Install();
    fake.Route("GET", "/a", FakeTransport::Ok("a"));
    int replies = 0;
    Send(Get("http://backend.test/a"), [&](const Response&) { ++replies; });
    TcpClient idle;  // a client that exists but is not connected
    for (int i = 0; i < 3; ++i) loop::Step(kFrame);
    ASSERT_EQ(replies, 1);

    const auto before = bench::AllocationCount();
    for (int i = 0; i < 100; ++i) loop::Step(kFrame);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace eng::net
