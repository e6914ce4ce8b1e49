#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "framework/assets/res_loader.h"

namespace Orvane {

// One template asked of the address book, with a time-out: a request that fails, never
// answers or answers with nothing settles as failed instead of holding its waiter for
// good, and a late answer is dropped.
class TemplateRequest {
public:
    static std::shared_ptr<TemplateRequest> Start(const std::function<void(ResLoader::TemplateCallback)>& ask);

    // Answered, or `timeoutSeconds` of unscaled time have passed since the start.
    bool Settled(float timeoutSeconds);
    // A copy under parent, or null with the reason in `error`.
    eng::GameObject* Place(eng::GameObject* parent, std::string* error) const;

private:
    double start_ = 0.0;
    bool answered_ = false;
    bool timedOut_ = false;
    std::shared_ptr<eng::tmpl::Template> template_;
};

}  // namespace Orvane
