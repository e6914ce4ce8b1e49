#include "engine/scene/component.h"

#include "engine/scene/world_detail.h"

namespace eng {

using scene_detail::Access;

Component::Component(const Component& other) : Object(), enabled_(other.enabled_) {}

Component::~Component() {
    if (updateSlot_ >= 0 || startQueued_) Access::Forget(*this);
}

Transform* Component::GetTransform() const {
    return gameObject_ != nullptr ? gameObject_->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changes::TreeChanged();
    if (isTransform_ || !IsAlive() || gameObject_ == nullptr) return;
    if (enabled) {
        Access::EnableIfNeeded(*this);
    } else {
        Access::DisableIfNeeded(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject_ != nullptr && gameObject_->IsAlive() &&
           gameObject_->ActiveInHierarchy();
}

}  // namespace eng
