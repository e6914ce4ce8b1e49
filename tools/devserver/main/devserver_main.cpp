// The development backend: answers the game's remote-config and server-time requests on
// 127.0.0.1, as the maker's backend would, from a settings file.
//
//   devserver [--settings FILE] [--port N] [--exit-with PID]
//
// Prints "devserver: http://127.0.0.1:<port>" once it listens; stops on SIGINT or SIGTERM,
// or when the process PID (the game's launcher) is gone.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "tools/devserver/dev_server.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

bool ParseNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsPath;
    long port = 0;
    long watched = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--settings" && hasValue) {
            settingsPath = argv[++i];
        } else if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], port) && port >= 0 && port < 65536) {
            ++i;
        } else if (arg == "--exit-with" && hasValue && ParseNumber(argv[i + 1], watched) && watched > 0) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: devserver [--settings FILE] [--port N] [--exit-with PID]\n");
            return 2;
        }
    }

    devserver::Settings settings;
    if (!settingsPath.empty()) {
        std::string error;
        if (!devserver::Settings::FromFile(settingsPath, settings, error)) {
            std::fprintf(stderr, "devserver: %s: %s\n", settingsPath.c_str(), error.c_str());
            return 1;
        }
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    devserver::DevServer server(settings);
    if (server.Start(static_cast<int>(port)) == 0) {
        std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("devserver: %s\n", server.Url().c_str());
    std::fflush(stdout);

    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (watched > 0 && ::kill(static_cast<pid_t>(watched), 0) != 0) break;
    }
    server.Stop();
    return 0;
}
