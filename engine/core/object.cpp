#include "engine/core/object.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<int> g_nextId{1};
}

int NextObjectId() { return g_nextId.fetch_add(1, std::memory_order_relaxed); }

Object::Object() : id_(NextObjectId()), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::~Object() {
    life_->alive = false;
    life_->object = nullptr;
}

}  // namespace eng
