#pragma once

#include <deque>
#include <memory>

namespace Orvane {

// Record pool of the bus and the timers: records wait here to be reused, and
// an empty pool makes a fresh one. Callers clear a record before returning it.
template <typename T>
class MyQueue {
public:
    MyQueue() : Queue(std::make_unique<std::deque<std::unique_ptr<T>>>()) {}

    std::unique_ptr<T> Dequeue() {
        if (!Queue || Queue->empty()) return std::make_unique<T>();
        auto record = std::move(Queue->front());
        Queue->pop_front();
        return record;
    }

    void Enqueue(std::unique_ptr<T> target) {
        if (Queue && target) Queue->push_back(std::move(target));
    }

    // After this the pool only makes new records and drops returned ones.
    void Destroy() { Queue.reset(); }

    int Count() const { return Queue ? static_cast<int>(Queue->size()) : 0; }

private:
    std::unique_ptr<std::deque<std::unique_ptr<T>>> Queue;
};

}  // namespace Orvane
