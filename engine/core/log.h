#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// The one engine log. Nothing is written while the gate is off, unless a
// development setting forces it on.
namespace log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

void SetEnabled(bool enabled);
bool Enabled();
void SetForcedOn(bool forced);

// Writing to standard error is on by default; tests usually turn it off.
void SetStderr(bool on);
int AddSink(LogSink sink);
void RemoveSink(int id);
}  // namespace log

// Records every line written while it lives, and turns the gate on for that time.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int sink_ = 0;
    bool wasEnabled_ = false;
};

}  // namespace eng
