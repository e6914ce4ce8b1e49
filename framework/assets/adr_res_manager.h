#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/assets.h"

namespace AdrRes {

enum class AdrLoadType { None = 0, Loading = 1 };

struct AdrResInfo {
    int ResCount = 0;
    eng::assets::LoadHandle Handle;
};

// The one gateway to assets by address: one engine load at a time in request order, one
// shared cached copy per address counted per hand-out, and the fan-out of a completed
// load to everyone who asked while it was pending. Main thread only.
class AdrResManager {
public:
    // The loaded asset, untyped: callers cast it to the kind they expect.
    using Callback = std::function<void(const std::shared_ptr<eng::assets::Asset>& asset)>;
    using FailCallback = std::function<void(const std::string& key, const std::string& error)>;

    // A cached address answers before this returns; anything else answers on a later
    // frame. Each delivery is one hand-out, to be given back with one Release.
    static void LoadAssetAsync(const std::string& key, Callback callback);
    // The same, but a failed load calls `failed` (and forgets `callback`), so a caller
    // that cannot wait for ever hears of it. Without it a failed request stays waiting
    // and is answered by a later successful load of the address.
    static void LoadAssetAsync(const std::string& key, Callback callback, FailCallback failed);

    static void Release(const std::string& key);

    // Hand-outs still held for the address; 0 when it is not cached.
    static int ResCount(const std::string& key);
    static AdrLoadType LoadType();
    // Addresses requested and not yet completed, the loading one first.
    static int WaitingCount();
};

}  // namespace AdrRes
