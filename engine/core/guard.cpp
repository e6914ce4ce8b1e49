#include "engine/core/guard.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace eng::guard_detail {

void Report(std::string_view boundary) noexcept {
    try {
        std::string what = "unknown exception";
        try {
            throw;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log::Error(std::string(boundary) + " failed: " + what);
    } catch (...) {
        // out of memory while logging: the failure still must not reach the engine
    }
}

}  // namespace eng::guard_detail
