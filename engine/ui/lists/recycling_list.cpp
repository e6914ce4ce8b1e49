#include "engine/ui/lists/recycling_list.h"

#include <algorithm>
#include <exception>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

float AlignmentPosition(ListAlignment a) {
    switch (a) {
        case ListAlignment::Upper: return 0.0f;
        case ListAlignment::Middle: return 0.5f;
        case ListAlignment::Lower: return 1.0f;
    }
    return 0.0f;
}

ScrollListBase::ScrollListBase(const ScrollListBase& other)
    : Component(other),
      cellTemplate_(other.cellTemplate_),
      paddingHead_(other.paddingHead_),
      paddingTail_(other.paddingTail_),
      spacing_(other.spacing_),
      horizontal_(other.horizontal_),
      cells_(other.cells_) {}

void ScrollListBase::OnCloned(const ObjectRemap& remap) {
    cellTemplate_ = remap.Map(cellTemplate_.Get());
    for (auto& slot : cells_) {
        GameObject* original = slot.object.Get();
        GameObject* copy = remap.Map(original);
        slot.object = copy == original ? nullptr : copy;
        slot.component = copy != nullptr && copy != original ? copy->GetComponent<ListCellBase>() : nullptr;
    }
    std::erase_if(cells_, [](const Slot& s) { return !s.object; });
    // the copied cells still point at the original's rows and shared context: bind them anew
    rebindPending_ = true;
}

void ScrollListBase::Awake() { EnsureHooks(); }

void ScrollListBase::OnEnable() {
    if (lateHook_ != 0) return;
    Weak<ScrollListBase> self(this);
    lateHook_ = AddLateLayoutCallback([self] {
        if (auto* list = self.Get()) list->UpdateCells(false);
    });
}

void ScrollListBase::OnDisable() {
    RemoveLateLayoutCallback(lateHook_);
    lateHook_ = 0;
    animating_ = false;
}

void ScrollListBase::OnDestroy() { OnDisable(); }

void ScrollListBase::SetPaddingHead(float v) {
    paddingHead_ = v;
    Refresh();
}
void ScrollListBase::SetPaddingTail(float v) {
    paddingTail_ = v;
    Refresh();
}
void ScrollListBase::SetSpacing(float v) {
    spacing_ = v;
    Refresh();
}
void ScrollListBase::SetHorizontal(bool on) {
    horizontal_ = on;
    Refresh();
}

void ScrollListBase::Refresh() {
    offsetsValid_ = false;
    rebindPending_ = true;
    UpdateCells(true);
}

void ScrollListBase::RefreshCells() {
    rebindPending_ = true;
    UpdateCells(true);
}

GameObject* ScrollListBase::CellFor(int index) const {
    for (const auto& s : cells_) {
        if (s.index == index && s.object) return s.object.Get();
    }
    return nullptr;
}

float ScrollListBase::ViewSize() const {
    ScrollRect* sr = Scroll();
    RectTransform* view = sr != nullptr ? sr->Viewport() : nullptr;
    return view != nullptr ? view->Size()[horizontal_ ? 0 : 1] : 0.0f;
}

void ScrollListBase::RebuildOffsets() {
    int n = std::max(0, ItemCount());
    starts_.resize(static_cast<size_t>(n));
    float pos = paddingHead_;
    for (int i = 0; i < n; ++i) {
        starts_[static_cast<size_t>(i)] = pos;
        pos += ItemSize(i) + spacing_;
    }
    offsetsValid_ = true;
    ScrollRect* sr = Scroll();
    RectTransform* content = sr != nullptr ? sr->Content() : nullptr;
    if (content == nullptr) return;
    float size = ContentSize();
    float offset = ScrollOffset();
    if (horizontal_) {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({size, 0});
    } else {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, size});
    }
    SetScrollOffset(offset);
}

float ScrollListBase::ItemStart(int index) const {
    if (index < 0 || index >= static_cast<int>(starts_.size())) return paddingHead_;
    return starts_[static_cast<size_t>(index)];
}

float ScrollListBase::ContentSize() const {
    int n = static_cast<int>(starts_.size());
    if (n == 0) return paddingHead_ + paddingTail_;
    return starts_.back() + ItemSize(n - 1) + paddingTail_;
}

float ScrollListBase::ScrollOffset() const {
    ScrollRect* sr = Scroll();
    RectTransform* content = sr != nullptr ? sr->Content() : nullptr;
    if (content == nullptr) return 0.0f;
    return horizontal_ ? -content->AnchoredPosition().x : content->AnchoredPosition().y;
}

void ScrollListBase::SetScrollOffset(float offset) {
    ScrollRect* sr = Scroll();
    RectTransform* content = sr != nullptr ? sr->Content() : nullptr;
    if (content == nullptr) return;
    glm::vec2 p = content->AnchoredPosition();
    if (horizontal_) {
        p.x = -offset;
    } else {
        p.y = offset;
    }
    content->SetAnchoredPosition(p);
}

float ScrollListBase::OffsetOfIndex(int index, ListAlignment alignment) const {
    if (!offsetsValid_) const_cast<ScrollListBase*>(this)->RebuildOffsets();
    int n = static_cast<int>(starts_.size());
    if (n == 0) return 0.0f;
    index = std::clamp(index, 0, n - 1);
    float view = ViewSize();
    float target = ItemStart(index) - (view - ItemSize(index)) * AlignmentPosition(alignment);
    return std::clamp(target, 0.0f, std::max(0.0f, ContentSize() - view));
}

void ScrollListBase::MoveBy(float units, float duration, tween::Ease ease) {
    if (!offsetsValid_) RebuildOffsets();
    float target = std::clamp(ScrollOffset() + units, 0.0f, std::max(0.0f, ContentSize() - ViewSize()));
    AnimateTo(target, duration, ease);
}

void ScrollListBase::ScrollToIndex(int index, float duration, tween::Ease ease, ListAlignment alignment) {
    AnimateTo(OffsetOfIndex(index, alignment), duration, ease);
}

void ScrollListBase::AnimateTo(float target, float duration, tween::Ease ease) {
    if (ScrollRect* sr = Scroll()) sr->StopMovement();
    if (duration <= 0.0f) {
        animating_ = false;
        SetScrollOffset(target);
        UpdateCells(false);
        return;
    }
    animating_ = true;
    animFrom_ = ScrollOffset();
    animTo_ = target;
    animTime_ = 0.0f;
    animDuration_ = duration;
    animEase_ = ease;
}

void ScrollListBase::Update() {
    if (!animating_) return;
    ScrollRect* sr = Scroll();
    if (sr != nullptr && sr->IsDragging()) {
        animating_ = false;
        return;
    }
    animTime_ += Time::UnscaledDeltaTime();
    float t = std::min(1.0f, animTime_ / animDuration_);
    SetScrollOffset(animFrom_ + (animTo_ - animFrom_) * tween::Evaluate(animEase_, t));
    if (sr != nullptr) sr->StopMovement();
    if (t >= 1.0f) animating_ = false;
}

ScrollListBase::Slot* ScrollListBase::Acquire() {
    for (auto& s : cells_) {
        if (s.index < 0 && s.object) return &s;
    }
    GameObject* templ = cellTemplate_.Get();
    ScrollRect* sr = Scroll();
    RectTransform* content = sr != nullptr ? sr->Content() : nullptr;
    if (templ == nullptr || content == nullptr) return nullptr;
    GameObject* copy = Instantiate(*templ, content->GetGameObject());
    if (copy == nullptr) return nullptr;
    Slot slot;
    slot.object = copy;
    slot.component = copy->GetComponent<ListCellBase>();
    cells_.push_back(slot);
    return &cells_.back();
}

void ScrollListBase::UpdateCells(bool rebindAll) {
    rebindAll = rebindAll || rebindPending_;
    ScrollRect* sr = Scroll();
    RectTransform* content = sr != nullptr ? sr->Content() : nullptr;
    if (content == nullptr) return;
    if (!offsetsValid_) RebuildOffsets();
    rebindPending_ = false;
    std::erase_if(cells_, [](const Slot& s) { return !s.object; });

    int n = static_cast<int>(starts_.size());
    float s = ScrollOffset();
    float view = ViewSize();
    int first = 0, last = -1;
    if (n > 0 && view > 0.0f) {
        auto it = std::upper_bound(starts_.begin(), starts_.end(), s);
        first = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
        while (first < n && ItemStart(first) + ItemSize(first) <= s) ++first;
        // rows that only touch the view's edge stay out of it
        auto end = std::lower_bound(starts_.begin(), starts_.end(), s + view);
        last = std::min(n - 1, static_cast<int>(end - starts_.begin()) - 1);
    }
    for (auto& slot : cells_) {
        if (slot.index < first || slot.index > last) slot.index = -1;
    }
    for (int i = first; i <= last; ++i) {
        Slot* found = nullptr;
        bool fresh = false;
        for (auto& c : cells_) {
            if (c.index == i) found = &c;
        }
        if (found == nullptr) {
            found = Acquire();
            if (found == nullptr) break;
            found->index = i;
            fresh = true;
        }
        // a copy: the cell's own callbacks below (enable, initialise, show) may refresh this
        // list, which can add cells and move every slot in cells_
        const Slot slot = *found;
        GameObject* go = slot.object.Get();
        auto* rect = AsRect(go->GetTransform());
        if (rect != nullptr) {
            float size = ItemSize(i);
            float cross = ItemCrossSize(i);
            if (horizontal_) {
                rect->SetAnchors({0, 0.5f}, {0, 0.5f});
                rect->SetPivot({0, 0.5f});
                rect->SetSizeDelta({size, cross >= 0.0f ? cross : rect->SizeDelta().y});
                rect->SetAnchoredPosition({ItemStart(i), 0});
            } else {
                rect->SetAnchors({0.5f, 1}, {0.5f, 1});
                rect->SetPivot({0.5f, 1});
                rect->SetSizeDelta({cross >= 0.0f ? cross : rect->SizeDelta().x, size});
                rect->SetAnchoredPosition({0, -ItemStart(i)});
            }
        }
        if (!go->ActiveSelf()) go->SetActive(true);
        if (slot.component != nullptr) slot.component->index_ = i;
        if (slot.component != nullptr && !slot.component->initialised_) {
            slot.component->initialised_ = true;
            Guarded("list cell Initialize", [&] { slot.component->Initialize(); });
        }
        if (fresh || rebindAll) {
            Guarded("list cell showing its row", [&] { Bind(go, slot.component, i); });
        }
    }
    // by position, read afresh each time: hiding a cell runs its OnDisable, which may refresh the list
    for (size_t k = 0; k < cells_.size(); ++k) {
        if (cells_[k].index >= 0) continue;
        if (cells_[k].component != nullptr) cells_[k].component->index_ = -1;
        if (GameObject* go = cells_[k].object.Get(); go != nullptr && go->ActiveSelf()) go->SetActive(false);
    }
}

}  // namespace eng::ui
