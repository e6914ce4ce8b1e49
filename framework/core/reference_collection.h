#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

namespace Reference {

// A record that can be reset and handed out again.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};

// Counted pool of one record type. Misuse (another type, a double return)
// fails with an exception carrying the message; the pool stays consistent.
class ReferenceCollection {
public:
    explicit ReferenceCollection(std::type_index refType) : m_ReferenceType(refType) {}

    template <typename T>
    std::shared_ptr<T> Acquire() {
        static_assert(std::is_base_of_v<IReference, T>);
        if (std::type_index(typeid(T)) != m_ReferenceType)
            throw std::invalid_argument("类型不相同无法请求!!!");
        ++m_CurrUsingRefCount;
        ++m_AcquireRefCount;
        {
            std::lock_guard lock(mutex_);
            if (!m_References.empty()) {
                auto record = std::move(m_References.front());
                m_References.pop_front();
                return std::static_pointer_cast<T>(record);
            }
        }
        ++m_AddRefCount;
        return std::make_shared<T>();
    }

    void Release(const std::shared_ptr<IReference>& reference) {
        if (!reference) return;
        reference->Clear();
        {
            std::lock_guard lock(mutex_);
            if (std::find(m_References.begin(), m_References.end(), reference) != m_References.end()) {
                throw std::logic_error("引用已经被释放，请勿重新释放!!!");
            }
            m_References.push_back(reference);
        }
        ++m_ReleaseRefCount;
        --m_CurrUsingRefCount;
    }

    template <typename T>
    void Add(int count) {
        static_assert(std::is_base_of_v<IReference, T>);
        if (std::type_index(typeid(T)) != m_ReferenceType)
            throw std::invalid_argument("类型不相同无法添加!!!");
        std::lock_guard lock(mutex_);
        m_AddRefCount += count;
        for (int i = 0; i < count; ++i) m_References.push_back(std::make_shared<T>());
    }

    void Remove(int count) {
        std::lock_guard lock(mutex_);
        int n = std::min(std::max(count, 0), static_cast<int>(m_References.size()));
        m_RemoveRefCount += n;
        m_References.erase(m_References.begin(), m_References.begin() + n);
    }

    void RemoveAll() {
        std::lock_guard lock(mutex_);
        m_RemoveRefCount += static_cast<int>(m_References.size());
        m_References.clear();
    }

    std::type_index ReferenceType() const { return m_ReferenceType; }
    int UnusedReferenceCount() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(m_References.size());
    }
    int CurrUsingRefCount() const { return m_CurrUsingRefCount; }
    int AcquireRefCount() const { return m_AcquireRefCount; }
    int ReleaseRefCount() const { return m_ReleaseRefCount; }
    int AddRefCount() const { return m_AddRefCount; }
    int RemoveRefCount() const { return m_RemoveRefCount; }

private:
    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<IReference>> m_References;
    std::type_index m_ReferenceType;
    // the usage counters change outside the queue's lock, so they are atomic
    std::atomic<int> m_CurrUsingRefCount{0};
    std::atomic<int> m_AcquireRefCount{0};
    std::atomic<int> m_ReleaseRefCount{0};
    std::atomic<int> m_AddRefCount{0};
    std::atomic<int> m_RemoveRefCount{0};
};

}  // namespace Reference
