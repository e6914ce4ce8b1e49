#include "data/config/config_data.h"

#include <utility>

#include "data/config/award_boxes.h"
#include "data/config/language_texts.h"
#include "engine/core/teardown.h"

namespace GameConfig {
namespace {

struct LoadingState {
    int mStep1Count = ConfigData::kTableCount;
    std::function<void()> mActStep1;
    bool started = false;
};

LoadingState& S() {
    static LoadingState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        eng::teardown::Register([] {
            state = LoadingState{};
#define GAME_CONFIG_RESET(Row, field) ConfigData::field.reset();
            GAME_CONFIG_TABLES(GAME_CONFIG_RESET)
#undef GAME_CONFIG_RESET
            registered = false;
        });
    }
    return state;
}

}  // namespace

void ConfigData::Step1(std::function<void()> action) {
    InstallLanguageTexts();
    InstallAwardBoxes();
    LoadingState& s = S();
    if (s.mStep1Count <= 0) {
        if (action) action();
        return;
    }
    s.mActStep1 = std::move(action);
    // a second call while loading only replaces the callback; the loads are under way
    if (s.started) return;
    s.started = true;
#define GAME_CONFIG_LOAD(Row, field)                            \
    Row##Reader::Init([](std::unique_ptr<Row##Reader> reader) { \
        ConfigData::field = std::move(reader);                  \
        Step1ConfigCheck();                                     \
    });
    GAME_CONFIG_TABLES(GAME_CONFIG_LOAD)
#undef GAME_CONFIG_LOAD
}

int ConfigData::OutstandingCount() {
    return S().mStep1Count;
}

void ConfigData::Step1ConfigCheck() {
    LoadingState& s = S();
    s.mStep1Count -= 1;
    if (s.mStep1Count <= 0 && s.mActStep1) {
        auto action = std::move(s.mActStep1);
        s.mActStep1 = nullptr;
        action();
    }
}

}  // namespace GameConfig
