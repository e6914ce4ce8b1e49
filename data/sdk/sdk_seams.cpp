#include "data/sdk/sdk_seams.h"

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"

namespace Orvane::SDK {
namespace {

struct Installed {
    std::function<void()> openLoading;
    std::function<void()> closeLoading;
    SdkSeams::UnAckHandler unAck;
};

Installed& Seams() {
    static eng::Lazy<Installed> seams;
    return seams.Get();
}

}  // namespace

void SdkSeams::SetOpenLoading(std::function<void()> open) {
    Seams().openLoading = std::move(open);
}
void SdkSeams::SetCloseLoading(std::function<void()> close) {
    Seams().closeLoading = std::move(close);
}
void SdkSeams::SetUnAckPurchaseListReceived(UnAckHandler handler) {
    Seams().unAck = std::move(handler);
}

void SdkSeams::OpenLoading() {
    if (!Seams().openLoading) {
        eng::log::Info("sdk: no loading overlay installed (open)");
        return;
    }
    eng::Guarded("open loading overlay", Seams().openLoading);
}

void SdkSeams::CloseLoading() {
    if (!Seams().closeLoading) {
        eng::log::Info("sdk: no loading overlay installed (close)");
        return;
    }
    eng::Guarded("close loading overlay", Seams().closeLoading);
}

void SdkSeams::OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list) {
    if (!Seams().unAck) {
        eng::log::Info(fmt::format("sdk: no shop installed for {0} unacknowledged orders", list.size()));
        return;
    }
    eng::Guarded("unacknowledged orders", [&] { Seams().unAck(list); });
}

}  // namespace Orvane::SDK
