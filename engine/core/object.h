#pragma once

#include <memory>

namespace eng {

// Liveness record shared between an object and the weak handles to it.
struct ObjectLife {
    class Object* object = nullptr;
    bool alive = true;
};

// Base of everything that owns subscriptions, timers or routines. The id comes
// from one process-wide counter and is never reused, so two owners never share one.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceId() const { return id_; }
    bool IsAlive() const { return life_->alive; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    // Makes weak handles test as absent before the memory goes away (deferred destroy).
    void MarkDead() { life_->alive = false; }

private:
    int id_;
    std::shared_ptr<ObjectLife> life_;
};

// Next id that a new Object would draw; for owners that are not Objects.
int NextObjectId();

}  // namespace eng
