#pragma once

#include <exception>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"

namespace eng::ui {

class Graphic;
class GraphicRaycaster;
class UiCamera;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    GraphicRaycaster* module = nullptr;
    UiCamera* camera = nullptr;
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    int sortingOrder = 0;
    bool IsValid() const { return gameObject != nullptr; }
};

// One pointer's state as the event system hands it to handlers.
struct PointerEventData {
    int pointerId = -1;  // finger id, or -1 for the mouse
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    UiCamera* pressEventCamera = nullptr;
    UiCamera* enterEventCamera = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* rawPointerPress = nullptr;  // the object hit at the press
    GameObject* pointerDrag = nullptr;
    std::vector<GameObject*> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;
    bool used = false;
    void Use() { used = true; }

    // Liveness of the objects above across frames; the event system keeps these.
    Weak<GameObject> enterAlive, pressAlive, rawPressAlive, dragAlive;
    std::vector<Weak<GameObject>> hoveredAlive;
    void Remember();
    // Clears references to objects destroyed since Remember.
    void Forget();
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Sends events to objects. A handler is a component that derives from the handler
// interface; only active and enabled ones receive. A handler that throws is logged
// and the event goes on to the next handler on the object.
namespace events {

template <typename H>
bool HasHandler(const GameObject* go) {
    if (go == nullptr || !go->IsAlive() || !go->ActiveInHierarchy()) return false;
    for (auto* c : go->GetComponents<Component>()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c) != nullptr) return true;
    }
    return false;
}

// Calls (handler->*fn)(data) on every handler of H on the object; false when none.
template <typename H>
bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (go == nullptr || !go->IsAlive() || !go->ActiveInHierarchy()) return false;
    bool any = false;
    Weak<GameObject> alive(go);
    for (auto* c : go->GetComponents<Component>()) {
        if (!alive) break;
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<H*>(c);
        if (h == nullptr) continue;
        any = true;
        Guarded([go] { return "UI event handler on " + go->Name(); }, [&] { (h->*fn)(data); });
    }
    return any;
}

// The object itself or its nearest parent that handles H, or null.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o != nullptr; o = o->Parent()) {
        if (HasHandler<H>(o)) return o;
    }
    return nullptr;
}

// Executes on the nearest handler from go upwards; the object that handled it.
template <typename H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (target != nullptr) Execute<H>(target, data, fn);
    return target;
}

}  // namespace events

}  // namespace eng::ui
