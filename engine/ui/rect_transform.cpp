#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_generation.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {

RectTransform* AsRect(Transform* t) {
    return t != nullptr && (KindOf(t) & kKindRectTransform) != 0 ? static_cast<RectTransform*>(t) : nullptr;
}
const RectTransform* AsRect(const Transform* t) {
    return t != nullptr && (KindOf(t) & kKindRectTransform) != 0 ? static_cast<const RectTransform*>(t) : nullptr;
}

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      size_(other.size_),
      anchorRef_(other.anchorRef_),
      lastLocal_(other.LocalPosition()) {}

std::unique_ptr<Transform> RectTransform::CopyTransform() const {
    return std::unique_ptr<Transform>(new RectTransform(*this));
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = AsRect(GetParent());
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    Sync();
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

glm::vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return glm::vec2(LocalPosition()) - anchorRef_;
}

void RectTransform::SetLocalXY(glm::vec2 xy) {
    glm::vec3 p = LocalPosition();
    if (p.x == xy.x && p.y == xy.y) return;
    SetLocalPosition({xy.x, xy.y, p.z});
}

void RectTransform::Refresh(bool keepAnchored) {
    SettingsChanged();
    glm::vec2 anchored = glm::vec2(LocalPosition()) - anchorRef_;
    knownParent_ = GetParent();
    synced_ = true;
    Rect parent = ParentRect();
    glm::vec2 pmin = parent.Min();
    glm::vec2 psize = parent.Size();
    glm::vec2 boxMin = pmin + psize * anchorMin_;
    glm::vec2 boxMax = pmin + psize * anchorMax_;
    glm::vec2 oldSize = size_;
    size_ = (boxMax - boxMin) + sizeDelta_;
    anchorRef_ = boxMin + (boxMax - boxMin) * pivot_;
    if (keepAnchored) SetLocalXY(anchorRef_ + anchored);
    lastLocal_ = glm::vec2(LocalPosition());
    if (oldSize != size_) RefreshChildren();
}

void RectTransform::RefreshChildren() {
    int n = ChildCount();
    for (int i = 0; i < n; ++i) {
        auto* child = AsRect(GetChild(i));
        if (child == nullptr) continue;
        // one not yet caught up with this parent does that first, keeping its place
        if (!child->synced_ || child->knownParent_ != this) {
            child->Sync();
        } else {
            child->Refresh(true);
        }
    }
}

void RectTransform::OnParentChanged(Transform* oldParent) {
    (void)oldParent;
    Refresh(false);
}


void RectTransform::SetAnchorMin(glm::vec2 v) {
    Sync();
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Refresh(true);
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Refresh(true);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh(true);
}

void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    if (v == pivot_) return;
    pivot_ = v;
    Refresh(true);
    // the children's parent rect moved relative to this origin even if its size did not
    RefreshChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Sync();
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Refresh(true);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    SetLocalXY(anchorRef_ + v);
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMin();
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta_ -= offset;
    Refresh(true);
    SetAnchoredPosition(anchored + offset * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMax();
    glm::vec2 anchored = AnchoredPosition();
    sizeDelta_ += offset;
    Refresh(true);
    SetAnchoredPosition(anchored + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    glm::vec2 delta = sizeDelta_;
    delta[i] = size - ParentRect().Size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    glm::vec2 amin = anchorMin_, amax = anchorMax_, delta = sizeDelta_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    delta[axis] = size;
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = delta;
    Refresh(true);
    glm::vec2 anchored = AnchoredPosition();
    anchored[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(anchored);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    glm::mat4 m = LocalToWorldMatrix();
    auto w = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height), w(r.x + r.width, r.y)};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const UiCamera* camera,
                                        glm::vec3& worldPoint) {
    glm::vec3 origin, dir;
    if (camera == nullptr) {
        origin = glm::vec3(screenPoint, -1.0f);
        dir = glm::vec3(0, 0, 1);
    } else {
        camera->ScreenPointToRay(screenPoint, origin, dir);
    }
    glm::vec3 planePoint = rect.Position();
    glm::vec3 normal = rect.Rotation() * glm::vec3(0, 0, 1);
    float denom = glm::dot(normal, dir);
    if (std::abs(denom) < 1e-7f) return false;
    float t = glm::dot(planePoint - origin, normal) / denom;
    worldPoint = origin + dir * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const UiCamera* camera,
                                        glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const UiCamera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.GetRect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const UiCamera* camera, const glm::vec3& world) {
    if (camera == nullptr) return glm::vec2(world);
    return glm::vec2(camera->WorldToScreenPoint(world));
}

}  // namespace eng::ui
