#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/sdk/game_track_event.h"
#include "data/sdk/quiet_tracker.h"

namespace Orvane::testing {

// Records the analytics events named in `names`, each as "name key=value ..." in the order
// of its properties.
class EventRecorder final : public QuietTracker {
public:
    EventRecorder(std::vector<std::string> names, std::vector<std::string>& seen) : names_(std::move(names)), seen_(seen) {}
    static void Install(std::vector<std::string> names, std::vector<std::string>& seen) {
        GameTrackEvent::AddTracker(std::make_unique<EventRecorder>(std::move(names), seen));
    }
    void CallEvent(const std::string& name) override { CallEvent(name, {}); }
    void CallEvent(const std::string& name, const TrackProperties& props) override {
        if (std::find(names_.begin(), names_.end(), name) == names_.end()) return;
        if (props.empty()) {
            seen_.push_back(name);
            return;
        }
        std::string line;
        line += name;
        for (const auto& [key, value] : props) line += " " + key + "=" + TrackProperties::ValueText(value);
        seen_.push_back(std::move(line));
    }

private:
    std::vector<std::string> names_;
    std::vector<std::string>& seen_;
};

}  // namespace Orvane::testing
