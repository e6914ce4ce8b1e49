/*
 * Simulates a hanging chain between live targets with verlet steps. Lay() places the joints on
 * straight lines and fixes the rest lengths; FixedUpdate() then moves the free joints, pins the
 * others to their targets and corrects link lengths. Joint s * n belongs to target s, where n is
 * the links per segment, and the rest of the code relies on that layout. Setters just clear laid_,
 * so the chain is laid again at the next fixed step.
 */
#include "engine/rope/rope.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"

namespace eng::rope {

namespace {
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kKeep = 0.98f;  // velocity kept per step, so a shaken chain settles
constexpr int kIterations = 12;
}  // namespace

void Rope::SetAttachments(std::vector<Weak<Transform>> attachments) {
    attachments_ = std::move(attachments);
    laid_ = false;
}

void Rope::AddAttachment(Transform* target) {
    attachments_.emplace_back(target);
    laid_ = false;
}

void Rope::SetLinksPerSegment(int links) {
    // At least one link is required, because FixedUpdate() divides by this count.
    linksPerSegment_ = std::clamp(links, 1, 64);
    laid_ = false;
}

void Rope::SetSlack(float slack) {
    // NaN, infinity, zero and negative values all become 1, a chain with no slack.
    slack_ = std::isfinite(slack) && slack > 0.0f ? slack : 1.0f;
    laid_ = false;
}

void Rope::LiveTargets(std::vector<glm::vec3>& out) const {
    out.clear();
    for (const auto& a : attachments_) {
        if (const Transform* t = a.Get()) out.push_back(t->Position());
    }
}

void Rope::Lay(const std::vector<glm::vec3>& targets) {
    // the template writes the fields directly: hold them to what the setters allow
    SetLinksPerSegment(linksPerSegment_);
    SetSlack(slack_);
    points_.clear();
    restLengths_.clear();
    // Must follow the two setters above, which clear the flag.
    laid_ = true;
    if (targets.size() < 2) {
        previous_.clear();
        return;
    }
    const auto n = static_cast<size_t>(linksPerSegment_);
    for (size_t s = 0; s + 1 < targets.size(); ++s) {
        for (size_t k = 0; k < n; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(n);
            // A stretch leaves out its end, which the next one adds as its start. Three targets
            // with 4 links give 4 + 4 + 1 = 9 joints.
            points_.push_back(glm::mix(targets[s], targets[s + 1], t));
        }
        // Targets 2 apart with slack 1.2 and 4 links give 2 * 1.2 / 4 = 0.6 per link.
        restLengths_.push_back(glm::distance(targets[s], targets[s + 1]) * slack_ / static_cast<float>(n));
    }
    points_.push_back(targets.back());
    // Equal positions mean the chain starts at rest.
    previous_ = points_;
}

void Rope::OnEnable() {
    LiveTargets(targets_);
    Lay(targets_);
}

void Rope::FixedUpdate() {
    LiveTargets(targets_);
    // a target gone (or a new list) lays the chain again between the live ones
    if (!laid_ || (targets_.size() >= 2 ? restLengths_.size() + 1 != targets_.size() : !points_.empty())) {
        // Two or more targets need one rest length fewer than targets; with less than two, only
        // leftover joints call for a new lay. Targets that merely move keep their rest lengths.
        Lay(targets_);
    }
    if (points_.empty()) return;
    const auto n = static_cast<size_t>(linksPerSegment_);
    const float dt = Time::DeltaTime();
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i % n == 0) continue;
        glm::vec3 velocity = (points_[i] - previous_[i]) * kKeep;
        previous_[i] = points_[i];
        points_[i] += velocity + kGravity * dt * dt;
    }
    for (size_t s = 0; s < targets_.size(); ++s) {
        points_[s * n] = targets_[s];
        previous_[s * n] = targets_[s];
    }
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        for (size_t j = 0; j + 1 < points_.size(); ++j) {
            glm::vec3 d = points_[j + 1] - points_[j];
            float length = glm::length(d);
            if (length < 1e-6f) continue;
            float rest = restLengths_[j / n];
            // A link 0.8 long with rest 0.6 gives a quarter of d, 0.2 long. A link that is too
            // short gives a negative factor and is pushed apart.
            glm::vec3 fix = d * ((length - rest) / length);
            bool pinnedA = j % n == 0;
            bool pinnedB = (j + 1) % n == 0;
            // Happens with one link per segment: neither end may move.
            if (pinnedA && pinnedB) continue;
            if (pinnedA) {
                points_[j + 1] -= fix;
            } else if (pinnedB) {
                points_[j] += fix;
            } else {
                // Two free ends share the correction; beside a pin the free end takes all of it.
                points_[j] += fix * 0.5f;
                points_[j + 1] -= fix * 0.5f;
            }
        }
    }
}

void Rope::OnCloned(const ObjectRemap& remap) {
    for (auto& a : attachments_) {
        // Points the copied rope at the remapped targets; attachments already gone are left as
        // they are.
        if (Transform* t = a.Get()) a = Weak<Transform>(remap.Map(t));
    }
    laid_ = false;
}

struct Registration {
    static void All() {
        ComponentRegistry::Register<Rope>("Rope");
        tmpl::Fields<Rope>::Add("attachments", &Rope::attachments_);
        tmpl::Fields<Rope>::Add("linksPerSegment", &Rope::linksPerSegment_);
        tmpl::Fields<Rope>::Add("slack", &Rope::slack_);
    }
};

void RegisterComponents() { Registration::All(); }

}  // namespace eng::rope
