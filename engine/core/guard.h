#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

namespace guard_detail {
// Logs "<boundary> failed: <what>" for the exception being handled.
void Report(std::string_view boundary) noexcept;

template <typename Name>
void Report(const Name& boundary) noexcept {
    if constexpr (std::is_invocable_v<const Name&>) {
        try {
            Report(std::string_view(boundary()));
        } catch (...) {
            Report(std::string_view("callback"));  // the name itself failed to build
        }
    } else {
        Report(std::string_view(boundary));
    }
}
}  // namespace guard_detail

// Calls game code from the engine. Whatever it throws, of any type, is logged as
// "<boundary> failed: <what>" ("unknown exception" when it is no std::exception) and the call
// answers a neutral value instead: T{} or the one given. Nothing escapes into the engine, so
// one failing callback never skips the others of its pass. `boundary` is a text, or a function
// making it, called only on failure, for names that cost something to build.
//
//   Guarded("late layout callback", fn);
//   int rows = Guarded("list row count", [&] { return count_(); }, 0);
//   Guarded([&] { return "Start of " + name; }, [&] { c.Start(); });
template <typename Name, typename F>
std::invoke_result_t<F&> Guarded(const Name& boundary, F&& call) {
    using R = std::invoke_result_t<F&>;
    try {
        return call();
    } catch (...) {
        guard_detail::Report(boundary);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

template <typename Name, typename F, typename R>
R Guarded(const Name& boundary, F&& call, R neutral) {
    try {
        return call();
    } catch (...) {
        guard_detail::Report(boundary);
    }
    return neutral;
}

}  // namespace eng
