#include "framework/assets/adr_res_manager.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/teardown.h"

namespace AdrRes {
namespace {

struct Waiter {
    AdrResManager::Callback callback;
    AdrResManager::FailCallback failed;
};

struct State {
    std::unordered_map<std::string, AdrResInfo> mDicCache;
    AdrLoadType mAdrLoadType = AdrLoadType::None;
    std::vector<std::string> mListWait;
    std::unordered_map<std::string, std::vector<Waiter>> mDicLoadedCallBack;
};

State*& StatePtr() {
    static State* state = nullptr;
    return state;
}

State& S() {
    State*& state = StatePtr();
    if (state == nullptr) {
        state = new State();
        eng::teardown::Register([] {
            delete StatePtr();
            StatePtr() = nullptr;
        });
    }
    return *state;
}

template <typename Fn>
void Guarded(std::string_view key, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        eng::log::Error(fmt::format("资源回调出错:{0} {1}", key, e.what()));
    } catch (...) {
        eng::log::Error(fmt::format("资源回调出错:{0}", key));
    }
}

void StartLoad(const std::string& key);

void OnComplete(const eng::assets::LoadHandle& handle) {
    State& s = S();
    std::shared_ptr<eng::assets::Asset> asset =
        handle.GetStatus() == eng::assets::Status::Succeeded ? handle.Result() : nullptr;
    std::string key;
    if (!s.mListWait.empty()) {
        key = s.mListWait.front();
        s.mListWait.erase(s.mListWait.begin());
    }

    if (!asset) {
        eng::log::Error(fmt::format("Can't find {0} ResObj,Please check the address", key));
        eng::assets::Release(handle);
        const std::string error = handle.Error().empty() ? "no asset" : handle.Error();
        std::vector<Waiter> failed;
        if (auto it = s.mDicLoadedCallBack.find(key); it != s.mDicLoadedCallBack.end()) {
            auto& waiters = it->second;
            // Those who can hear of a failure are told and forgotten; the others keep waiting.
            auto split = std::stable_partition(waiters.begin(), waiters.end(),
                                               [](const Waiter& w) { return !w.failed; });
            failed.assign(std::make_move_iterator(split), std::make_move_iterator(waiters.end()));
            waiters.erase(split, waiters.end());
            if (waiters.empty()) s.mDicLoadedCallBack.erase(it);
        }
        for (auto& w : failed) Guarded(key, [&] { w.failed(key, error); });
    } else {
        AdrResInfo info;
        info.Handle = handle;
        std::vector<Waiter> waiters;
        if (auto it = s.mDicLoadedCallBack.find(key); it != s.mDicLoadedCallBack.end()) {
            waiters = std::move(it->second);
            s.mDicLoadedCallBack.erase(it);
        }
        info.ResCount = static_cast<int>(waiters.size());
        s.mDicCache[key] = info;
        for (auto& w : waiters) {
            if (w.callback) Guarded(key, [&] { w.callback(asset); });
        }
    }

    State& after = S();  // a callback may not tear the world down, but stay safe
    after.mAdrLoadType = AdrLoadType::None;
    if (!after.mListWait.empty()) StartLoad(after.mListWait.front());
}

void StartLoad(const std::string& key) {
    State& s = S();
    s.mAdrLoadType = AdrLoadType::Loading;
    eng::assets::LoadHandle handle = eng::assets::LoadAsync(key);
    handle.OnCompleted([](const eng::assets::LoadHandle& done) { OnComplete(done); });
}

void Request(const std::string& key, AdrResManager::Callback callback, AdrResManager::FailCallback failed) {
    State& s = S();
    if (auto it = s.mDicCache.find(key); it != s.mDicCache.end()) {
        it->second.ResCount += 1;
        const auto asset = it->second.Handle.Result();
        if (callback) Guarded(key, [&] { callback(asset); });
        return;
    }
    if (std::find(s.mListWait.begin(), s.mListWait.end(), key) == s.mListWait.end())
        s.mListWait.push_back(key);
    s.mDicLoadedCallBack[key].push_back(Waiter{std::move(callback), std::move(failed)});
    if (s.mAdrLoadType == AdrLoadType::None) StartLoad(key);
}

}  // namespace

void AdrResManager::LoadAssetAsync(const std::string& key, Callback callback) {
    Request(key, std::move(callback), nullptr);
}

void AdrResManager::LoadAssetAsync(const std::string& key, Callback callback, FailCallback failed) {
    Request(key, std::move(callback), std::move(failed));
}

void AdrResManager::Release(const std::string& key) {
    State& s = S();
    auto it = s.mDicCache.find(key);
    if (it == s.mDicCache.end()) return;
    it->second.ResCount -= 1;
    eng::log::Warning(fmt::format("资源:{0}，剩余引用：{1}", key, it->second.ResCount));
    if (it->second.ResCount > 0) return;
    eng::log::Warning("资源:" + key + "，卸载！");
    const eng::assets::LoadHandle handle = it->second.Handle;
    s.mDicCache.erase(it);
    eng::assets::Release(handle);
}

int AdrResManager::ResCount(const std::string& key) {
    const State& s = S();
    auto it = s.mDicCache.find(key);
    return it == s.mDicCache.end() ? 0 : it->second.ResCount;
}

AdrLoadType AdrResManager::LoadType() {
    return S().mAdrLoadType;
}

int AdrResManager::WaitingCount() {
    return static_cast<int>(S().mListWait.size());
}

}  // namespace AdrRes
