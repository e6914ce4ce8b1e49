#include "data/config/tesk_config.h"

#include <memory>
#include <utility>

#include "engine/core/teardown.h"

namespace Orvane {
namespace {

std::unique_ptr<TeskConfigData>& Held() {
    static std::unique_ptr<TeskConfigData> held;
    return held;
}

}  // namespace

TeskConfigData& TeskConfig::data() {
    auto& held = Held();
    if (!held) {
        held = std::make_unique<TeskConfigData>();
        eng::teardown::Register([] { Held().reset(); });
    }
    return *held;
}

void TeskConfig::Init(TeskConfigData data) {
    TeskConfig::data() = std::move(data);
}

}  // namespace Orvane
