// Publishing and delivering on the message bus: 10,000 messages per pass, each
// to 100 subscribers, with small (int) and no payloads. Allocations are counted
// over the measured passes, after a warm-up pass has sized the queue.
#include <benchmark/benchmark.h>

#include <any>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/object.h"
#include "engine/core/teardown.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace {

using Orvane::GameGlobalEventConfig;
using Orvane::PubSubManager;

constexpr int kMessages = 10000;
constexpr int kSubscribers = 100;

struct Subscriber {
    long long sum = 0;
    int calls = 0;
    void OnPayload(const std::any& payload) {
        if (auto* v = std::any_cast<int>(&payload)) sum += *v;
    }
    void OnPlain() { ++calls; }
};

// Ten real ids, so delivery looks up more than one list.
const char* const kIds[] = {
    GameGlobalEventConfig::EventID_Item_UpdateNum,      GameGlobalEventConfig::EventId_PlayAudio,
    GameGlobalEventConfig::EventId_Loading_SetProgress, GameGlobalEventConfig::RedPoint_Update,
    GameGlobalEventConfig::EventID_Home_UpdateBtn,      GameGlobalEventConfig::EventId_ScreenBlock,
    GameGlobalEventConfig::EventId_ScreenUnblock,       GameGlobalEventConfig::EventId_Game_SelectNail,
    GameGlobalEventConfig::EventId_Language_Update,     GameGlobalEventConfig::Shop_BuyCharge,
};

void Run(benchmark::State& state, bool withPayload) {
    std::vector<Subscriber> subscribers(kSubscribers);
    auto& bus = PubSubManager::instance();
    for (auto& s : subscribers) {
        int owner = eng::NextObjectId();
        for (const char* id : kIds) {
            if (withPayload) {
                bus.Register(id, owner, Orvane::PayloadHandler(&s, &Subscriber::OnPayload));
            } else {
                bus.Register(id, owner, Orvane::PlainHandler(&s, &Subscriber::OnPlain));
            }
        }
    }
    auto publishAll = [&] {
        for (int i = 0; i < kMessages; ++i) {
            if (withPayload) {
                bus.Publish(kIds[i % 10], i);
            } else {
                bus.Publish(kIds[i % 10]);
            }
        }
    };
    publishAll();
    bus.Update();  // warm-up: the queue grows to its working size here

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::AllocationCount();
        publishAll();
        bus.Update();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["ns_per_message"] =
        benchmark::Counter(static_cast<double>(kMessages),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(subscribers.data());
    eng::teardown::RunAll();
}

void BM_BusIntPayload(benchmark::State& state) {
    Run(state, true);
}
void BM_BusNoPayload(benchmark::State& state) {
    Run(state, false);
}

}  // namespace

BENCHMARK(BM_BusIntPayload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusNoPayload)->Unit(benchmark::kMillisecond);
