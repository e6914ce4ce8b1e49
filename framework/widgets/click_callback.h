#pragma once

#include <any>
#include <functional>

namespace Orvane {

// The callback of a button or toggle: plain, or typed with its payload handed back.
// Only one is held; setting either clears both.
struct ClickCallback {
    std::function<void()> cb;
    std::function<void(const std::any&)> cb1;
    std::any param;

    void Clear() {
        cb = nullptr;
        cb1 = nullptr;
        param.reset();
    }
    void Set(std::function<void()> callback) {
        Clear();
        cb = std::move(callback);
    }
    template <typename T>
    void Set(std::function<void(T)> callback, T data) {
        Clear();
        cb1 = [callback = std::move(callback)](const std::any& v) { callback(std::any_cast<T>(v)); };
        param = std::move(data);
    }
    void Run() const {
        // copies: the callback may set another one
        if (cb1) {
            auto call = cb1;
            auto arg = param;
            call(arg);
        } else if (cb) {
            auto call = cb;
            call();
        }
    }
};

}  // namespace Orvane
