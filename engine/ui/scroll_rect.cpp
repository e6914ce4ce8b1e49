#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/loop/time.h"
#include "engine/scene/game_object.h"

namespace eng::ui {

namespace {

float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (auto* v = viewport_.Get()) return v;
    return AsRect(GetTransform());
}

void ScrollRect::OnCloned(const ObjectRemap& remap) {
    content_ = remap.Map(content_.Get());
    viewport_ = remap.Map(viewport_.Get());
    // a copy woke before its references were remapped: leave the original's bars alone
    if (auto* h = horizontalScrollbar_.Get()) h->OnValueChanged().RemoveListener({this, &ScrollRect::OnScrollbarH});
    if (auto* v = verticalScrollbar_.Get()) v->OnValueChanged().RemoveListener({this, &ScrollRect::OnScrollbarV});
    horizontalScrollbar_ = remap.Map(horizontalScrollbar_.Get());
    verticalScrollbar_ = remap.Map(verticalScrollbar_.Get());
    if (IsActiveAndEnabled()) OnEnable();
    onValueChanged_.Remap(remap);
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    if (auto* old = horizontalScrollbar_.Get()) old->OnValueChanged().RemoveListener({this, &ScrollRect::OnScrollbarH});
    horizontalScrollbar_ = s;
    if (s != nullptr) s->OnValueChanged().AddListener({this, &ScrollRect::OnScrollbarH});
    UpdateBounds();
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (auto* old = verticalScrollbar_.Get()) old->OnValueChanged().RemoveListener({this, &ScrollRect::OnScrollbarV});
    verticalScrollbar_ = s;
    if (s != nullptr) s->OnValueChanged().AddListener({this, &ScrollRect::OnScrollbarV});
    UpdateBounds();
    UpdateScrollbars();
}

void ScrollRect::OnEnable() {
    // bars set by a template are joined here; joining twice is harmless
    for (Scrollbar* bar : {horizontalScrollbar_.Get(), verticalScrollbar_.Get()}) {
        if (bar == nullptr) continue;
        Delegate<void(float)> listener = bar == horizontalScrollbar_.Get()
                                             ? Delegate<void(float)>(this, &ScrollRect::OnScrollbarH)
                                             : Delegate<void(float)>(this, &ScrollRect::OnScrollbarV);
        bar->OnValueChanged().RemoveListener(listener);
        bar->OnValueChanged().AddListener(listener);
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDestroy() {
    // a bar that outlives this view must not call back into it
    if (auto* h = horizontalScrollbar_.Get()) h->OnValueChanged().RemoveListener({this, &ScrollRect::OnScrollbarH});
    if (auto* v = verticalScrollbar_.Get()) v->OnValueChanged().RemoveListener({this, &ScrollRect::OnScrollbarV});
}

Rect ScrollRect::ViewBounds() {
    UpdateBounds();
    return viewBounds_;
}

Rect ScrollRect::ContentBounds() {
    UpdateBounds();
    return contentBounds_;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    viewBounds_ = view != nullptr ? view->GetRect() : Rect{};
    if (content == nullptr || view == nullptr) {
        contentBounds_ = Rect{};
        return;
    }
    glm::vec2 mn(1e30f), mx(-1e30f);
    // Content under the view is measured through the local matrices between them, not
    // through the view's inverse: a page scaled to 0 has none, and its list would fly off.
    glm::mat4 toView(1.0f);
    bool under = false;
    for (const Transform* t = content; t != nullptr; t = t->GetParent()) {
        if (t == view) {
            under = true;
            break;
        }
        toView = glm::translate(glm::mat4(1.0f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                 glm::scale(glm::mat4(1.0f), t->LocalScale()) * toView;
    }
    if (under) {
        Rect r = content->GetRect();
        for (glm::vec2 corner : {r.Min(), glm::vec2(r.x, r.y + r.height), r.Max(), glm::vec2(r.x + r.width, r.y)}) {
            glm::vec2 p(toView * glm::vec4(corner, 0.0f, 1.0f));
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
    } else {
        for (const auto& w : content->WorldCorners()) {
            glm::vec2 p(view->InverseTransformPoint(w));
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
    }
    // content smaller than the view behaves as if it filled it, around its pivot
    glm::vec2 size = mx - mn;
    glm::vec2 excess = viewBounds_.Size() - size;
    glm::vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0.0f) {
            mn[a] -= excess[a] * pivot[a];
            mx[a] += excess[a] * (1.0f - pivot[a]);
        }
    }
    contentBounds_ = Rect::MinMax(mn, mx);
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movement_ == MovementType::Unrestricted) return offset;
    glm::vec2 mn = contentBounds_.Min() + delta;
    glm::vec2 mx = contentBounds_.Max() + delta;
    if (horizontal_) {
        float minOffset = viewBounds_.Min().x - mn.x;
        float maxOffset = viewBounds_.Max().x - mx.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        float minOffset = viewBounds_.Min().y - mn.y;
        float maxOffset = viewBounds_.Max().y - mx.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    glm::vec2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

glm::vec2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        float hidden = contentBounds_.Size()[a] - viewBounds_.Size()[a];
        if (hidden <= 0.0f) {
            out[a] = viewBounds_.Min()[a] > contentBounds_.Min()[a] ? 1.0f : 0.0f;
        } else {
            out[a] = (viewBounds_.Min()[a] - contentBounds_.Min()[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    UpdateBounds();
    float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    float contentMin = viewBounds_.Min()[axis] - value * hidden;
    glm::vec2 anchored = content->AnchoredPosition();
    float target = anchored[axis] + contentMin - contentBounds_.Min()[axis];
    if (std::abs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        content->SetAnchoredPosition(anchored);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    (void)e;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content_.Get() == nullptr) return;
    UpdateBounds();
    pointerStart_ = glm::vec2(0.0f);
    ScreenPointToLocalPointInRectangle(*Viewport(), e.position, e.pressEventCamera, pointerStart_);
    contentStart_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || content_.Get() == nullptr) return;
    glm::vec2 cursor;
    if (!ScreenPointToLocalPointInRectangle(*Viewport(), e.position, e.pressEventCamera, cursor)) return;
    UpdateBounds();
    glm::vec2 position = contentStart_ + (cursor - pointerStart_);
    glm::vec2 offset = CalculateOffset(position - content_->AnchoredPosition());
    position += offset;
    if (movement_ == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a) {
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewBounds_.Size()[a]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    (void)e;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content_.Get() == nullptr) return;
    UpdateBounds();
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1.0f;
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = content_->AnchoredPosition() + delta * scrollSensitivity_;
    if (movement_ == MovementType::Clamped) position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::Update() {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movement_ == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia_) {
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (movement_ == MovementType::Clamped) {
            UpdateBounds();
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        glm::vec2 v = (content->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        content->AnchoredPosition() != prevPosition_) {
        UpdateScrollbars();
        if (hasPrev_) onValueChanged_.Invoke(NormalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = content->AnchoredPosition();
        hasPrev_ = true;
    }
}

void ScrollRect::UpdateScrollbars() {
    glm::vec2 n = NormalizedPosition();
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = a == 0 ? horizontalScrollbar_.Get() : verticalScrollbar_.Get();
        if (bar == nullptr) continue;
        float c = contentBounds_.Size()[a];
        bar->SetSize(c > 0.0f ? std::clamp(viewBounds_.Size()[a] / c, 0.0f, 1.0f) : 1.0f);
        bar->SetValueWithoutNotify(n[a]);
    }
}

void Scrollbar::OnCloned(const ObjectRemap& remap) {
    handle_ = remap.Map(handle_.Get());
    onValueChanged_.Remap(remap);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    PlaceHandle();
}

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    PlaceHandle();
    if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::PlaceHandle() {
    RectTransform* handle = handle_.Get();
    if (handle == nullptr) return;
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float start = value_ * (1.0f - size_);
    if (reversed) start = 1.0f - start - size_;
    glm::vec2 mn(0.0f), mx(1.0f);
    mn[axis] = start;
    mx[axis] = start + size_;
    handle->SetAnchors(mn, mx);
}

void Scrollbar::FromPointer(PointerEventData& e) {
    auto* rect = AsRect(GetTransform());
    if (!interactable_ || rect == nullptr || !IsActiveAndEnabled()) return;
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(*rect, e.position, e.pressEventCamera, local)) return;
    Rect r = rect->GetRect();
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    float length = r.Size()[axis] * (1.0f - size_);
    if (length <= 0.0f) return;
    float t = (local[axis] - r.Min()[axis] - r.Size()[axis] * size_ * 0.5f) / length;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    SetValue(reversed ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) { FromPointer(e); }
void Scrollbar::OnDrag(PointerEventData& e) { FromPointer(e); }

}  // namespace eng::ui
