#pragma once

#include <string>

#include "data/sdk/game_track_event.h"

// A tracker that drops every call; a test's tracker keeps only the calls it watches.
class QuietTracker : public ITracker {
public:
    void Init() override {}
    void CallEvent(const std::string&) override {}
    void CallEvent(const std::string&, const TrackProperties&) override {}
    void SetSuperProperties(const TrackProperties&) override {}
    void UserEventAdd(const TrackProperties&) override {}
    void UserEventUnSet(const TrackProperties&) override {}
    void UserEventSetOnce(const TrackProperties&) override {}
    void UserEventSet(const TrackProperties&) override {}
    void OnAppStart() override {}
    void OnAppPause() override {}
};
