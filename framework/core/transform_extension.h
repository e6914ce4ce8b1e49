#pragma once

#include "engine/scene/transform.h"

namespace Orvane {

// One coordinate of a position, read or set with the other two kept.
class TransformExtension {
public:
    static float GetLocalPosX(const eng::Transform* t) { return t->LocalPosition().x; }
    static float GetLocalPosY(const eng::Transform* t) { return t->LocalPosition().y; }
    static float GetLocalPosZ(const eng::Transform* t) { return t->LocalPosition().z; }
    static void SetLocalPosX(eng::Transform* t, float value) { SetAxis(t, 0, value, true); }
    static void SetLocalPosY(eng::Transform* t, float value) { SetAxis(t, 1, value, true); }
    static void SetLocalPosZ(eng::Transform* t, float value) { SetAxis(t, 2, value, true); }
    static float GetPosX(const eng::Transform* t) { return t->Position().x; }
    static float GetPosY(const eng::Transform* t) { return t->Position().y; }
    static float GetPosZ(const eng::Transform* t) { return t->Position().z; }
    static void SetPosX(eng::Transform* t, float value) { SetAxis(t, 0, value, false); }
    static void SetPosY(eng::Transform* t, float value) { SetAxis(t, 1, value, false); }
    static void SetPosZ(eng::Transform* t, float value) { SetAxis(t, 2, value, false); }

private:
    static void SetAxis(eng::Transform* t, int axis, float value, bool local) {
        glm::vec3 p = local ? t->LocalPosition() : t->Position();
        p[axis] = value;
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    }
};

}  // namespace Orvane
