#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace eng::ui {

struct ListRegistration;

// A label counting down to an end time in Unix seconds, on the device clock or on
// the server-corrected clock the game installs, or down a given number of seconds.
// The text changes once a second through the label's formatter; at zero the end
// action runs once.
class CountdownLabel : public Component {
public:
    friend struct ListRegistration;
    using Formatter = std::function<std::string(std::int64_t secondsLeft)>;

    CountdownLabel() = default;
    CountdownLabel(const CountdownLabel& other) : Component(other), label_(other.label_), formatter_(other.formatter_) {}

    void StartWithEndTime(std::int64_t endUnixSeconds, std::function<void()> onEnd = {}, bool serverClock = false);
    void StartWithRemaining(double seconds, std::function<void()> onEnd = {});
    // Stops without running the end action; the text stays as it is.
    void Stop();
    bool IsRunning() const { return running_; }
    // Whole seconds left (rounded up), 0 once over.
    std::int64_t SecondsLeft() const;

    // The label written to: the Text on this object unless set.
    Text* Label() const;
    void SetLabel(Text* t) { label_ = t; }
    void SetFormatter(Formatter f) { formatter_ = std::move(f); }
    // "1d 02:03:04" with days, "02:03:04" without.
    static std::string DefaultFormat(std::int64_t secondsLeft);

    // The server-corrected clock, in Unix seconds; the game installs it at start-up.
    static void SetServerClock(std::function<double()> clock);

protected:
    void Update() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    double Now() const;
    void Show(std::int64_t left);

    Weak<Text> label_;
    Formatter formatter_;
    bool running_ = false;
    bool serverClock_ = false;
    double end_ = 0.0;
    std::int64_t shown_ = -1;
    std::function<void()> onEnd_;
};

}  // namespace eng::ui
