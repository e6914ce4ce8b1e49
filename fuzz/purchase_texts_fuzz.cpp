// The texts the store's SDK hands the game: a purchase, the owned purchases, the
// unacknowledged orders and the product list. Input: which one on the first line
// ("purchase", "owned", "unacknowledged", "products"), the SDK's text after it. None may
// crash the game, whatever the SDK or a tampered device sends.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/nimbet_sdk_callback.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/host/fake_host.h"
#include "engine/scene/game_object.h"
#include "fuzz_input.h"

namespace {

struct World {
    eng::host::FakeHost* host = nullptr;
    Orvane::SDK::NimbetSDKCallBack* callback = nullptr;
};

// A fresh world now and then: the bus queues what no frame delivers, and the callback
// remembers every purchase it passed on.
World& Fresh() {
    static World world;
    static int runs = 0;
    if (world.host == nullptr || ++runs % 1000 == 0) {
        eng::teardown::RunAll();
        world.host = &eng::host::FakeHost::Install();
        NimbetSDK::instance().Init();
        world.callback = eng::GameObject::Create(Orvane::SDK::NimbetSDKCallBack::kObjectName)
                             ->AddComponent<Orvane::SDK::NimbetSDKCallBack>();
    }
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    const FuzzInput input = SplitFirstLine(data, size);
    World& world = Fresh();
    const std::string text(input.body);
    if (input.head == "purchase") {
        world.callback->onPurchaseSuccess(text);
    } else if (input.head == "unacknowledged") {
        world.callback->onUnAckPurchaseListFetched(text);
    } else if (input.head == "owned") {
        world.host->Answer("getPurchaseInfoList", text);
        NimbetSDK::instance().RequestPurchaseList();
    } else {
        world.host->Answer("getProductList", text);
        NimbetSDK::instance().RequestShopPayList();
    }
    return 0;
}
