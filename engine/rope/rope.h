#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace eng::rope {

struct Registration;

// A chain drawn between an ordered list of attachments, each a target transform (the
// targets usually carry what the chain holds). Between two consecutive live targets
// hang LinksPerSegment links of a verlet chain, stepped at each fixed step while the
// rope's object is active; the ends of each stretch are pinned to the targets. The
// chain is for drawing only: it touches no physics body. Game code counts a rope only
// while its object is active.
class Rope : public Component {
public:
    Rope() = default;
    Rope(const Rope&) = default;

    const std::vector<Weak<Transform>>& Attachments() const { return attachments_; }
    void SetAttachments(std::vector<Weak<Transform>> attachments);
    void AddAttachment(Transform* target);

    // 1 to 64; 6 at first.
    int LinksPerSegment() const { return linksPerSegment_; }
    void SetLinksPerSegment(int links);
    // Rest length of a stretch over the distance of its targets when the chain was laid.
    float Slack() const { return slack_; }
    void SetSlack(float slack);

    // Every joint of the chain, from the first live target to the last: a stretch's
    // LinksPerSegment links end at the next target. Empty with fewer than two targets.
    const std::vector<glm::vec3>& LinkPositions() const { return points_; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    friend struct Registration;

    void LiveTargets(std::vector<glm::vec3>& out) const;
    void Lay(const std::vector<glm::vec3>& targets);

    std::vector<Weak<Transform>> attachments_;
    int linksPerSegment_ = 6;
    float slack_ = 1.05f;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> previous_;
    std::vector<float> restLengths_;  // one per stretch, per link
    std::vector<glm::vec3> targets_;  // reused each step
    bool laid_ = false;
};

// Registers Rope by name with its template fields ("attachments", "linksPerSegment", "slack").
void RegisterComponents();

}  // namespace eng::rope
