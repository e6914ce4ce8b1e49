/*
 * Turns a callback-style template load into something a routine can poll: Start asks, Settled is
 * polled until it is true, and Place then makes the copy or names the failure.
 */
#include "lobby/home/template_request.h"

#include "engine/loop/time.h"

namespace Orvane {

std::shared_ptr<TemplateRequest> TemplateRequest::Start(const std::function<void(ResLoader::TemplateCallback)>& ask) {
    auto request = std::make_shared<TemplateRequest>();
    request->start_ = eng::Time::UnscaledTimeSinceStart();
    // Held weakly, so a pending callback does not keep the request alive once its waiter is gone.
    std::weak_ptr<TemplateRequest> weak = request;
    ask([weak](std::shared_ptr<eng::tmpl::Template> tmpl) {
        auto self = weak.lock();
        if (!self || self->timedOut_) return;
        self->answered_ = true;
        self->template_ = std::move(tmpl);
    });
    return request;
}

bool TemplateRequest::Settled(float timeoutSeconds) {
    // The first outcome is final: an answer already in can no longer time out.
    if (answered_ || timedOut_) return true;
    if (eng::Time::UnscaledTimeSinceStart() - start_ >= static_cast<double>(timeoutSeconds)) timedOut_ = true;
    return timedOut_;
}

eng::GameObject* TemplateRequest::Place(eng::GameObject* parent, std::string* error) const {
    if (timedOut_) {
        *error = "no answer in time";
        return nullptr;
    }
    if (!template_) {
        *error = "missing or not an object template";
        return nullptr;
    }
    return template_->Instantiate(parent, error);
}

}  // namespace Orvane
