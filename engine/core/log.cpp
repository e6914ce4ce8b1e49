#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/teardown.h"

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool forced = std::getenv("GAME_LOG_FORCE") != nullptr;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, LogSink> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<LogSink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled && !s.forced) return;
        if (s.toStderr) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // sinks run outside the lock so that one may log or remove itself
    for (auto& sink : sinks) sink(level, message);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled || State().forced;
}

void SetForcedOn(bool forced) {
    std::lock_guard lock(State().mutex);
    State().forced = forced;
}

void SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

int AddSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

}  // namespace log

LogCapture::LogCapture() {
    {
        std::lock_guard lock(State().mutex);
        wasEnabled_ = State().enabled;
        State().enabled = true;
    }
    sink_ = log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    log::RemoveSink(sink_);
    log::SetEnabled(wasEnabled_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace eng
