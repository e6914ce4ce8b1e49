#include "engine/ui/lists/countdown_label.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/system/clock.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {
std::function<double()>* g_serverClock = nullptr;
}  // namespace

void CountdownLabel::SetServerClock(std::function<double()> clock) {
    if (g_serverClock == nullptr) {
        g_serverClock = new std::function<double()>();
        teardown::Register([] {
            delete g_serverClock;
            g_serverClock = nullptr;
        });
    }
    *g_serverClock = std::move(clock);
}

double CountdownLabel::Now() const {
    if (serverClock_ && g_serverClock != nullptr && *g_serverClock) {
        return Guarded("server clock", *g_serverClock, clock::UtcSecondsExact());
    }
    return clock::UtcSecondsExact();
}

void CountdownLabel::OnCloned(const ObjectRemap& remap) { label_ = remap.Map(label_.Get()); }

Text* CountdownLabel::Label() const {
    if (Text* t = label_.Get()) return t;
    return GetComponent<Text>();
}

std::string CountdownLabel::DefaultFormat(std::int64_t s) {
    if (s < 0) s = 0;
    std::int64_t days = s / 86400;
    std::int64_t h = s % 86400 / 3600, m = s % 3600 / 60, sec = s % 60;
    if (days > 0) return fmt::format("{}d {:02}:{:02}:{:02}", days, h, m, sec);
    return fmt::format("{:02}:{:02}:{:02}", h, m, sec);
}

void CountdownLabel::StartWithEndTime(std::int64_t endUnixSeconds, std::function<void()> onEnd, bool serverClock) {
    serverClock_ = serverClock;
    end_ = static_cast<double>(endUnixSeconds);
    onEnd_ = std::move(onEnd);
    running_ = true;
    shown_ = -1;
    Update();
}

void CountdownLabel::StartWithRemaining(double seconds, std::function<void()> onEnd) {
    serverClock_ = false;
    end_ = clock::UtcSecondsExact() + seconds;
    onEnd_ = std::move(onEnd);
    running_ = true;
    shown_ = -1;
    Update();
}

void CountdownLabel::Stop() {
    running_ = false;
    onEnd_ = nullptr;
}

std::int64_t CountdownLabel::SecondsLeft() const {
    if (!running_) return 0;
    double left = end_ - Now();
    return left <= 0.0 ? 0 : static_cast<std::int64_t>(std::ceil(left - 1e-9));
}

void CountdownLabel::Show(std::int64_t left) {
    if (left == shown_) return;
    shown_ = left;
    Text* label = Label();
    if (label == nullptr) return;
    std::string text = formatter_ ? Guarded("countdown format", [&] { return formatter_(left); }, DefaultFormat(left))
                                  : DefaultFormat(left);
    label->SetText(std::move(text));
}

void CountdownLabel::Update() {
    if (!running_) return;
    // one reading of the clock for both, so the label never shows a second left once ended
    std::int64_t left = SecondsLeft();
    Show(left);
    if (left > 0) return;
    running_ = false;
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (!onEnd) return;
    Guarded("countdown end action", onEnd);
}

}  // namespace eng::ui
