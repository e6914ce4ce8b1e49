#include "engine/ui/lists/carousel.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"

namespace eng::ui {

namespace {
int Wrap(int i, int n) { return n <= 0 ? 0 : ((i % n) + n) % n; }
}  // namespace

CarouselBase::CarouselBase(const CarouselBase& other)
    : Component(other),
      cellTemplate_(other.cellTemplate_),
      horizontal_(other.horizontal_),
      spacing_(other.spacing_),
      snapDuration_(other.snapDuration_),
      autoScroll_(other.autoScroll_),
      autoScrollInterval_(other.autoScrollInterval_),
      outerScroll_(other.outerScroll_),
      onIndexChanged_(other.onIndexChanged_),
      loop_(other.loop_),
      position_(other.position_),
      lastIndex_(other.lastIndex_),
      slots_(other.slots_) {}

void CarouselBase::OnCloned(const ObjectRemap& remap) {
    cellTemplate_ = remap.Map(cellTemplate_.Get());
    outerScroll_ = remap.Map(outerScroll_.Get());
    onIndexChanged_.Remap(remap);
    // the copied cards are this carousel's own: keep turning them instead of making more
    for (auto& slot : slots_) {
        GameObject* original = slot.object.Get();
        GameObject* copy = remap.Map(original);
        slot.object = copy == original ? nullptr : copy;
        slot.component = copy != nullptr && copy != original ? copy->GetComponent<CarouselCellBase>() : nullptr;
    }
    std::erase_if(slots_, [](const Slot& s) { return !s.object; });
}

void CarouselBase::OnDisable() {
    dragging_ = false;
    forwarding_ = false;
    if (snapping_) {
        snapping_ = false;
        SetPosition(snapTo_);
    }
}

float CarouselBase::Page() const {
    auto* rect = AsRect(GetTransform());
    float size = rect != nullptr ? rect->Size()[horizontal_ ? 0 : 1] : 0.0f;
    return std::max(1.0f, size + spacing_);
}

int CarouselBase::CurrentIndex() const {
    int n = Count();
    if (n == 0) return -1;
    int card = static_cast<int>(std::lround(position_));
    return Loops() ? Wrap(card, n) : std::clamp(card, 0, n - 1);
}

void CarouselBase::Reset(bool loop) {
    loop_ = loop;
    snapping_ = false;
    dragging_ = false;
    position_ = 0.0f;
    lastIndex_ = 0;
    restTime_ = 0.0f;
    for (auto& s : slots_) s.bound = -1;
    LayoutCells();
}

void CarouselBase::SetPosition(float p) {
    int n = Count();
    if (!Loops()) p = std::clamp(p, -0.25f, std::max(0.0f, n - 1.0f) + 0.25f);
    position_ = p;
    LayoutCells();
    int index = CurrentIndex();
    if (index != lastIndex_ && !dragging_) {
        lastIndex_ = index;
        onIndexChanged_.Invoke(index);
    }
}

void CarouselBase::ScrollToIndex(int index, bool animate) {
    int n = Count();
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    float target = static_cast<float>(index);
    if (Loops()) {
        // the short way round
        float base = std::floor(position_ / n) * n;
        target = base + index;
        if (target - position_ > n * 0.5f) target -= n;
        if (position_ - target > n * 0.5f) target += n;
    }
    if (animate && snapDuration_ > 0.0f) {
        SnapTo(target);
    } else {
        snapping_ = false;
        SetPosition(target);
    }
}

void CarouselBase::SnapTo(float target) {
    snapping_ = true;
    snapFrom_ = position_;
    snapTo_ = target;
    snapTime_ = 0.0f;
}

void CarouselBase::OnInitializePotentialDrag(PointerEventData& e) { (void)e; }

void CarouselBase::OnBeginDrag(PointerEventData& e) {
    glm::vec2 moved = e.position - e.pressPosition;
    bool crossDrag = horizontal_ ? std::abs(moved.y) > std::abs(moved.x) : std::abs(moved.x) > std::abs(moved.y);
    if (crossDrag && outerScroll_) {
        forwarding_ = true;
        events::Execute<IInitializePotentialDragHandler>(outerScroll_->GetGameObject(), e,
                                                         &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        events::Execute<IBeginDragHandler>(outerScroll_->GetGameObject(), e, &IBeginDragHandler::OnBeginDrag);
        return;
    }
    auto* rect = AsRect(GetTransform());
    if (rect == nullptr || Count() == 0) return;
    dragging_ = true;
    snapping_ = false;
    dragStartPosition_ = position_;
    dragStartCursor_ = glm::vec2(0.0f);
    ScreenPointToLocalPointInRectangle(*rect, e.position, e.pressEventCamera, dragStartCursor_);
}

void CarouselBase::OnDrag(PointerEventData& e) {
    if (forwarding_) {
        if (outerScroll_) events::Execute<IDragHandler>(outerScroll_->GetGameObject(), e, &IDragHandler::OnDrag);
        return;
    }
    auto* rect = AsRect(GetTransform());
    if (!dragging_ || rect == nullptr) return;
    glm::vec2 cursor;
    if (!ScreenPointToLocalPointInRectangle(*rect, e.position, e.pressEventCamera, cursor)) return;
    SetPosition(dragStartPosition_ + Along(cursor - dragStartCursor_) / Page());
}

void CarouselBase::OnEndDrag(PointerEventData& e) {
    if (forwarding_) {
        forwarding_ = false;
        if (outerScroll_) events::Execute<IEndDragHandler>(outerScroll_->GetGameObject(), e, &IEndDragHandler::OnEndDrag);
        return;
    }
    if (!dragging_) return;
    dragging_ = false;
    restTime_ = 0.0f;
    float moved = position_ - dragStartPosition_;
    // a fifth of a card is enough to turn to the next one
    float target = std::abs(moved) > 0.2f ? (moved > 0 ? std::ceil(position_) : std::floor(position_))
                                         : std::round(position_);
    if (std::abs(target - dragStartPosition_) > 1.0f) target = std::round(dragStartPosition_) + (moved > 0 ? 1 : -1);
    if (!Loops()) target = std::clamp(target, 0.0f, std::max(0.0f, Count() - 1.0f));
    if (snapDuration_ > 0.0f) {
        SnapTo(target);
    } else {
        SetPosition(target);
    }
}

void CarouselBase::Update() {
    float dt = Time::DeltaTime();
    if (snapping_) {
        snapTime_ += dt;
        float t = std::min(1.0f, snapTime_ / snapDuration_);
        SetPosition(snapFrom_ + (snapTo_ - snapFrom_) * tween::Evaluate(tween::Ease::OutQuad, t));
        if (t >= 1.0f) {
            snapping_ = false;
            int n = Count();
            if (Loops()) position_ = static_cast<float>(Wrap(static_cast<int>(std::lround(position_)), n));
            SetPosition(position_);
        }
        return;
    }
    if (dragging_ || forwarding_ || !autoScroll_ || Count() < 2) return;
    restTime_ += dt;
    if (restTime_ < autoScrollInterval_) return;
    restTime_ = 0.0f;
    int next = static_cast<int>(std::lround(position_)) + 1;
    if (!Loops() && next >= Count()) next = 0;
    SnapTo(static_cast<float>(next));
}

CarouselBase::Slot* CarouselBase::SlotFor(int card) {
    for (auto& s : slots_) {
        if (s.used && s.card == card) return &s;
    }
    for (auto& s : slots_) {
        if (!s.used && s.object) {
            s.used = true;
            s.card = card;
            return &s;
        }
    }
    GameObject* templ = cellTemplate_.Get();
    if (templ == nullptr) return nullptr;
    GameObject* copy = Instantiate(*templ, GetGameObject());
    if (copy == nullptr) return nullptr;
    Slot s;
    s.object = copy;
    s.component = copy->GetComponent<CarouselCellBase>();
    s.card = card;
    s.used = true;
    slots_.push_back(s);
    return &slots_.back();
}

void CarouselBase::LayoutCells() {
    std::erase_if(slots_, [](const Slot& s) { return !s.object; });
    int n = Count();
    int center = static_cast<int>(std::floor(position_));
    std::vector<int> cards;
    for (int c = center - 1; c <= center + 2; ++c) {
        if (n == 0) break;
        if (!Loops() && (c < 0 || c >= n)) continue;
        if (std::abs(static_cast<float>(c) - position_) >= 1.5f) continue;
        cards.push_back(c);
    }
    for (auto& s : slots_) {
        s.used = s.used && std::find(cards.begin(), cards.end(), s.card) != cards.end();
    }
    float page = Page();
    for (int c : cards) {
        Slot* s = SlotFor(c);
        if (s == nullptr) break;
        GameObject* go = s->object.Get();
        if (auto* rect = AsRect(go->GetTransform())) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            float offset = (static_cast<float>(c) - position_) * page;
            rect->SetAnchoredPosition(horizontal_ ? glm::vec2(offset, 0) : glm::vec2(0, -offset));
        }
        if (!go->ActiveSelf()) {
            go->SetActive(true);
            // the card's OnEnable may lay this carousel out again, which can add slots and move them all
            auto held = std::find_if(slots_.begin(), slots_.end(), [go](const Slot& x) { return x.object.Get() == go; });
            if (held == slots_.end()) continue;
            s = &*held;
        }
        int data = Wrap(c, n);
        if (s->bound != data) {
            s->bound = data;
            if (s->component != nullptr) s->component->dataIndex_ = data;
            Guarded("carousel card showing its data", [&] { BindCell(go, s->component, data); });
        }
    }
    // by position, read afresh each time: hiding a card runs its OnDisable, which may lay this out again
    for (size_t k = 0; k < slots_.size(); ++k) {
        if (slots_[k].used) continue;
        slots_[k].bound = -1;
        if (GameObject* go = slots_[k].object.Get(); go != nullptr && go->ActiveSelf()) go->SetActive(false);
    }
}

}  // namespace eng::ui
