/*
 * Passes a page's reward request straight to the SDK, wrapping the callback with the showing
 * current at the time of asking. The showing is tested when the SDK calls back, and an empty
 * success is allowed.
 */
#include "puzzle/pages/page_reward.h"

#include <utility>

#include "data/sdk/nimbet_sdk.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_base.h"

namespace Orvane {

void ShowPageReward(const UIBase& page, const std::string& buttonId, std::function<void()> success) {
    NimbetSDK::instance().ShowReward(buttonId, [showing = page.Showing(), success = std::move(success)] {
        if (!showing.Holds()) {
            Quenra::Utils::QuenraLogger::LogWarning("GamePage", "an advertisement ended after its page closed: nothing is paid");
            return;
        }
        if (success) success();
    });
}

}  // namespace Orvane
