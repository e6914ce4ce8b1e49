#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/lazy.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

namespace {
std::vector<Weak<EventSystem>>& Systems() {
    static Lazy<std::vector<Weak<EventSystem>>> list;
    return list.Get();
}
}  // namespace

EventSystem* EventSystem::Current() {
    auto& list = Systems();
    std::erase_if(list, [](const Weak<EventSystem>& w) { return !w; });
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::Awake() {
    EnsureHooks();
    Systems().push_back(Weak<EventSystem>(this));
    input::SetPointerOverUiQuery([] {
        EventSystem* es = Current();
        return es != nullptr && es->IsPointerOverUi();
    });
}

void EventSystem::OnDestroy() {
    std::erase_if(Systems(), [this](const Weak<EventSystem>& w) { return !w || w.Get() == this; });
}

void EventSystem::OnDisable() {
    for (auto& [id, data] : pointers_) {
        data.Forget();
        Drop(data);
    }
    // switched off from a handler: the pointer being processed still reads its data
    if (processing_ > 0) retired_.push_back(std::move(pointers_));
    pointers_.clear();
}

void EventSystem::Drop(PointerEventData& data) {
    if (data.pointerPress != nullptr) events::Execute<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
    if (data.pointerDrag != nullptr && data.dragging) {
        events::Execute<IEndDragHandler>(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
    }
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
    EnterExit(data, nullptr);
}

void PointerEventData::Remember() {
    enterAlive = pointerEnter;
    pressAlive = pointerPress;
    rawPressAlive = rawPointerPress;
    dragAlive = pointerDrag;
    hoveredAlive.assign(hovered.begin(), hovered.end());
}

void PointerEventData::Forget() {
    pointerEnter = enterAlive.Get();
    pointerPress = pressAlive.Get();
    rawPointerPress = rawPressAlive.Get();
    pointerDrag = dragAlive.Get();
    hovered.clear();
    for (auto& w : hoveredAlive) {
        if (w) hovered.push_back(w.Get());
    }
    if (pointerCurrentRaycast.gameObject != nullptr) pointerCurrentRaycast = RaycastResult{};
    if (pointerPressRaycast.gameObject != nullptr && pointerPress == nullptr) pointerPressRaycast = RaycastResult{};
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    const WalkedUi& ui = CurrentUi();
    for (const RaycastTarget& target : ui.targets) {
        if (target.bounded && !target.screenBounds.Contains(screenPoint)) continue;
        const UiElement& e = ui.elements[static_cast<size_t>(target.element)];
        if (e.clipped && !e.clip.Contains(screenPoint)) continue;
        if (!e.graphic->RaycastTarget() || !e.raycaster->IsActiveAndEnabled()) continue;
        glm::vec2 local;
        if (!HitRectInverse(target.inverse, e.rect, screenPoint, e.camera, local)) continue;
        if (!e.graphic->IsRaycastLocationValid(local)) continue;
        RaycastResult r;
        r.gameObject = e.graphic->GetGameObject();
        r.graphic = e.graphic;
        r.module = e.raycaster;
        r.camera = e.camera;
        r.screenPosition = screenPoint;
        r.sortingOrder = e.sortingOrder;
        r.worldPosition = glm::vec3(e.world * glm::vec4(local, 0.0f, 1.0f));
        out.push_back(r);
    }
}

RaycastResult EventSystem::FirstHit(glm::vec2 position) {
    RaycastAll(position, hits_);
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

bool EventSystem::IsPointerOverUi() {
    if (!IsActiveAndEnabled()) return true;
    input::Pointer p = input::PrimaryPointer();
    return FirstHit(p.position).IsValid();
}

PointerEventData& EventSystem::Data(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        it = pointers_.emplace(id, PointerEventData{}).first;
        it->second.pointerId = id;
    }
    return it->second;
}

void EventSystem::Process() {
    if (!IsActiveAndEnabled()) return;
    struct Processing {
        EventSystem& es;
        explicit Processing(EventSystem& e) : es(e) { ++es.processing_; }
        ~Processing() {
            if (--es.processing_ == 0) es.retired_.clear();
        }
    } processing(*this);
    int touches = input::TouchCount();
    if (touches > 0) {
        // the mouse hovers nothing while fingers are down
        if (auto it = pointers_.find(-1); it != pointers_.end()) {
            // what the mouse last hovered may have gone since the last frame
            it->second.Forget();
            Drop(it->second);
            if (!IsActiveAndEnabled()) return;
            pointers_.erase(-1);
        }
        for (int i = 0; i < touches && IsActiveAndEnabled(); ++i) {
            input::Touch t = input::GetTouch(i);
            bool pressed = t.phase == input::TouchPhase::Began;
            bool canceled = t.phase == input::TouchPhase::Canceled;
            bool released = t.phase == input::TouchPhase::Ended || canceled;
            if (!pressed && pointers_.find(t.fingerId) == pointers_.end()) continue;
            ProcessPointer(Data(t.fingerId), t.position, pressed, released, true, canceled);
            if (released) pointers_.erase(t.fingerId);
        }
        return;
    }
    ProcessPointer(Data(-1), input::MousePosition(), input::GetMouseButtonDown(0), input::GetMouseButtonUp(0), false);
}

void EventSystem::ProcessPointer(PointerEventData& data, glm::vec2 position, bool pressed, bool released,
                                 bool isTouch, bool canceled) {
    data.Forget();
    data.delta = pressed ? glm::vec2(0.0f) : position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = FirstHit(position);
    data.used = false;
    if (pressed) Press(data);
    if (!IsActiveAndEnabled()) return;  // a press handler switched input off
    if (released) {
        Release(data, isTouch, canceled);
        data.Remember();
        return;
    }
    if (!isTouch || !pressed) EnterExit(data, data.pointerCurrentRaycast.gameObject);
    if (data.delta != glm::vec2(0.0f)) Drag(data);
    if (!isTouch) {
        glm::vec2 scroll = input::MouseScrollDelta();
        if (scroll != glm::vec2(0.0f)) {
            data.scrollDelta = scroll;
            events::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject, data,
                                                     &IScrollHandler::OnScroll);
            data.scrollDelta = glm::vec2(0.0f);
        }
    }
    data.Remember();
}

void EventSystem::Press(PointerEventData& data) {
    GameObject* current = data.pointerCurrentRaycast.gameObject;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = data.pointerCurrentRaycast.camera;
    EnterExit(data, current);
    GameObject* press = events::ExecuteHierarchy<IPointerDownHandler>(current, data, &IPointerDownHandler::OnPointerDown);
    if (!IsActiveAndEnabled()) {
        // a down handler switched input off before the press was taken: end it here
        if (press != nullptr) events::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        return;
    }
    if (press == nullptr) press = events::GetEventHandler<IPointerClickHandler>(current);
    data.pointerPress = press;
    data.rawPointerPress = current;
    data.clickTime = Time::UnscaledTimeSinceStart();
    data.pointerDrag = events::GetEventHandler<IDragHandler>(current);
    if (data.pointerDrag != nullptr) {
        events::Execute<IInitializePotentialDragHandler>(data.pointerDrag, data,
                                                         &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void EventSystem::Release(PointerEventData& data, bool isTouch, bool canceled) {
    GameObject* current = data.pointerCurrentRaycast.gameObject;
    if (data.pointerPress != nullptr) {
        events::Execute<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
    }
    GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(current);
    if (!canceled && data.pointerPress != nullptr && data.pointerPress == clickHandler && data.eligibleForClick) {
        ++data.clickCount;
        events::Execute<IPointerClickHandler>(data.pointerPress, data, &IPointerClickHandler::OnPointerClick);
    }
    if (data.pointerDrag != nullptr && data.dragging) {
        events::Execute<IEndDragHandler>(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    if (isTouch) EnterExit(data, nullptr);
}

void EventSystem::Drag(PointerEventData& data) {
    if (data.pointerDrag == nullptr) return;
    if (!data.dragging) {
        glm::vec2 moved = data.position - data.pressPosition;
        if (data.useDragThreshold && glm::dot(moved, moved) < dragThreshold_ * dragThreshold_) return;
        events::Execute<IBeginDragHandler>(data.pointerDrag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (data.pointerPress != nullptr && data.pointerPress != data.pointerDrag) {
        // a drag takes the pointer away from the pressed control: it is released without a click
        events::Execute<IPointerUpHandler>(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (data.pointerDrag != nullptr) events::Execute<IDragHandler>(data.pointerDrag, data, &IDragHandler::OnDrag);
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* target) {
    if (target == nullptr || data.pointerEnter == nullptr) {
        auto hovered = data.hovered;
        for (GameObject* o : hovered) {
            Weak<GameObject> alive(o);
            if (alive) events::Execute<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
        }
        data.hovered.clear();
        if (target == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == target) return;
    GameObject* common = nullptr;
    for (GameObject* a = data.pointerEnter; a != nullptr && common == nullptr; a = a->Parent()) {
        for (GameObject* b = target; b != nullptr; b = b->Parent()) {
            if (a == b) {
                common = a;
                break;
            }
        }
    }
    for (GameObject* o = data.pointerEnter; o != nullptr && o != common; o = o->Parent()) {
        events::Execute<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
        std::erase(data.hovered, o);
    }
    data.pointerEnter = target;
    data.enterEventCamera = data.pointerCurrentRaycast.camera;
    for (GameObject* o = target; o != nullptr && o != common; o = o->Parent()) {
        events::Execute<IPointerEnterHandler>(o, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.push_back(o);
    }
}

}  // namespace eng::ui
