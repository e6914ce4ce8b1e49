#pragma once

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/transform.h"

namespace eng::ui {

class UiCamera;

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so neighbouring cells share their border.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

// A transform laid out as a rectangle inside its parent's rectangle.
//
// The anchors are fractions of the parent's rect; the rect is the anchor box grown
// by sizeDelta and placed so that its pivot sits anchoredPosition away from the
// anchor reference point (the anchor box point at the pivot's fractions). The local
// position is the same placement seen from the parent's pivot, so a tween of the
// local x and one of the anchored y on the same rect stay consistent: each reads
// what the other wrote. When the parent's rect changes size, children keep their
// anchored positions and their local positions follow.
class RectTransform : public Transform {
public:
    RectTransform() { SetPoseChannel(kRectPoses); }
    // The pose counter rects count on (eng::changes), apart from the 3D scene's.
    static constexpr int kRectPoses = 1;

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    glm::vec2 AnchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Lower-left and upper-right corners relative to the anchor box corners.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // The rect in this transform's own space (the pivot is the origin).
    Rect GetRect() const;
    glm::vec2 Size() const {
        Sync();
        return size_;
    }
    // Sets the rect's size along an axis without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at one parent edge, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<glm::vec3, 4> WorldCorners() const;

    std::unique_ptr<Transform> CopyTransform() const override;

    // The parent's rect in the parent's space; empty when the parent is no rect.
    Rect ParentRect() const;

protected:
    RectTransform(const RectTransform& other);
    void OnParentChanged(Transform* oldParent) override;

private:
    // A rect made or copied under a parent without being told (Create, Instantiate)
    // catches up on first use, keeping its anchored values; one placed through the
    // plain transform meanwhile (a world point, a local position) keeps that place.
    void Sync() const {
        if (!synced_ || knownParent_ != GetParent()) {
            auto* self = const_cast<RectTransform*>(this);
            self->Refresh(glm::vec2(LocalPosition()) == self->lastLocal_);
        }
    }
    // Recomputes size and anchor point from the parent. keepAnchored moves the local
    // position so the anchored position stays; otherwise the local position stays.
    void Refresh(bool keepAnchored);
    void RefreshChildren();
    void SetLocalXY(glm::vec2 xy);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 size_{100.0f};
    glm::vec2 anchorRef_{0.0f};  // anchor reference point in the parent's space
    glm::vec2 lastLocal_{0.0f};  // the local position as of the last refresh (or the copy)
    const Transform* knownParent_ = nullptr;
    bool synced_ = false;
};

// The transform as a rect, or null.
RectTransform* AsRect(Transform* t);
const RectTransform* AsRect(const Transform* t);

// The screen point (pixels, origin bottom left) seen on the rect's plane, in the
// rect's own space. With no camera the rect is on an overlay canvas, whose world
// space is screen pixels. False when the ray misses the plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const UiCamera* camera,
                                        glm::vec2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const UiCamera* camera,
                                        glm::vec3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const UiCamera* camera);
// A world point to the screen through the camera; with no camera world is screen.
glm::vec2 WorldToScreenPoint(const UiCamera* camera, const glm::vec3& world);

}  // namespace eng::ui
