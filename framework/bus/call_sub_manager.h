#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/weak.h"
#include "framework/core/singleton.h"

namespace eng {
class GameObject;
}

namespace Orvane {

// Request functions called at once by id, answering a value: the synchronous
// counterpart of the bus. The first function of an id stays.
class CallSubManager : public Singleton<CallSubManager> {
public:
    using RequestFunc = std::function<std::any(const std::any&)>;

    CallSubManager();
    ~CallSubManager();

    void Register(std::string_view msgId, RequestFunc func);
    void UnRigster(std::string_view msgId);
    // Empty, and logged, for an id nobody registered.
    std::any Call(std::string_view msgId, const std::any& o);

private:
    std::unordered_map<std::string, RequestFunc> dic;
    eng::Weak<eng::GameObject> runner_;
};

}  // namespace Orvane
