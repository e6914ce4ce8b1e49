#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {

struct Registration;

// Turns the input snapshot into pointer events on UI objects: enter and exit, down,
// up, click (released over the object that took the press), begin-drag, drag,
// end-drag and scroll. Runs once per frame before component updates. A cancelled
// touch (the system took it) ends its press without a click.
//
// Switched off (disabled) it sends nothing and drops the pointers it was tracking,
// ending their presses and drags so no control stays held; while off, the pointer
// counts as over UI, so taps cannot reach the scene beneath a blocked page.
class EventSystem : public Component {
public:
    friend struct Registration;
    EventSystem() = default;
    EventSystem(const EventSystem& other) : Component(other), dragThreshold_(other.dragThreshold_) {}

    // The newest event system alive, switched on or not; null when none.
    static EventSystem* Current();

    // Movement in pixels before a press becomes a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }

    // Every UI target under the point, topmost first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out);
    // True when switched off, else whether the primary pointer is over a UI target.
    bool IsPointerOverUi();

    // One frame of pointer work; the loop calls it.
    void Process();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PointerEventData& Data(int id);
    void ProcessPointer(PointerEventData& data, glm::vec2 position, bool pressed, bool released, bool isTouch,
                        bool canceled = false);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool isTouch, bool canceled);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, GameObject* target);
    void Drop(PointerEventData& data);
    RaycastResult FirstHit(glm::vec2 position);

    float dragThreshold_ = 10.0f;
    std::map<int, PointerEventData> pointers_;
    // Pointers dropped while one of them was being processed, kept alive until it is done.
    std::vector<std::map<int, PointerEventData>> retired_;
    int processing_ = 0;
    std::vector<RaycastResult> hits_;
};

}  // namespace eng::ui
