// Counts every heap allocation in this test program, so a test can see whether a
// steady frame touches the heap.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/loop/loop.h"

namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace eng {
namespace {

TEST(FrameAllocations, SteadyFramesDoNotTouchTheHeap) {
    loop::Reset();
    long calls = 0;
    // a capture too big for std::function's inline buffer, so copying the hook would allocate
    struct Wide {
        long* calls;
        double pad[4];
        void operator()() const { ++*calls; }
    };
    for (Phase p : {Phase::Pump, Phase::Start, Phase::FixedUpdate, Phase::Update, Phase::Destroy,
                    Phase::SceneLoad}) {
        loop::AddHook(p, Wide{&calls, {}});
        loop::AddHook(p, [&calls] { ++calls; }, 1);
    }
    for (int i = 0; i < 3; ++i) loop::Step(0.02f);

    const long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) loop::Step(0.02f);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(calls, 103 * 12);
    loop::Reset();
}

}  // namespace
}  // namespace eng
