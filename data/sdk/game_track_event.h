#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/sdk/track_properties.h"

// One receiver of analytics calls.
class ITracker {
public:
    virtual ~ITracker() = default;
    virtual void Init() = 0;
    virtual void CallEvent(const std::string& eventName) = 0;
    virtual void CallEvent(const std::string& eventName, const TrackProperties& properties) = 0;
    virtual void SetSuperProperties(const TrackProperties& properties) = 0;
    virtual void UserEventAdd(const TrackProperties& properties) = 0;
    virtual void UserEventUnSet(const TrackProperties& properties) = 0;
    virtual void UserEventSetOnce(const TrackProperties& properties) = 0;
    virtual void UserEventSet(const TrackProperties& properties) = 0;
    virtual void OnAppStart() = 0;
    virtual void OnAppPause() = 0;
};

// Hands every call to the SDK's analytics transport as JSON text.
class TrackerZq final : public ITracker {
public:
    void Init() override {}
    void CallEvent(const std::string& eventName) override;
    void CallEvent(const std::string& eventName, const TrackProperties& properties) override;
    void SetSuperProperties(const TrackProperties& properties) override;
    void UserEventAdd(const TrackProperties& properties) override;
    void UserEventUnSet(const TrackProperties& properties) override;
    void UserEventSetOnce(const TrackProperties& properties) override;
    void UserEventSet(const TrackProperties& properties) override;
    void OnAppStart() override {}
    void OnAppPause() override {}
};

// The one front for analytics. Before every event the twelve super properties are rebuilt
// and sent; what they carry of the game comes through the ports of track_ports.h.
class GameTrackEvent {
public:
    static constexpr char TAG[] = "Analysis";

    static void Init();
    // Adds a tracker (tests watch the calls with one of their own).
    static void AddTracker(std::unique_ptr<ITracker> tracker);

    static void TrackEvent(const std::string& name, const TrackProperties& properties);
    static void TrackEvent(const std::string& name);
    static void TrackEventPurchaseShow(const std::vector<int>& ids, const std::string& scene);
    static void SetPlayerSuperProperties();
    static TrackProperties BuildSuperProperties();
    static void SetSuperProperties(const TrackProperties& param);
    static void OnUserEventAdd(const TrackProperties& param);
    static void OnUserEventUnSet(const TrackProperties& param);
    static void OnUserEventSetOnce(const TrackProperties& param);
    static void OnUserEventSet(const TrackProperties& param);
};
