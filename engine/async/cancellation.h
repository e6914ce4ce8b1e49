#pragma once

#include <memory>

#include "engine/core/object.h"

namespace eng {

// Asks the tasks holding it to end. A token made from an object also counts as
// cancelled once that object is destroyed. Copies share one state; a default
// token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    static CancellationToken None() { return {}; }
    // Cancelled when `object` is destroyed (or marked destroyed).
    static CancellationToken OnDestroy(const Object& object);

    bool IsCancellationRequested() const;
    bool CanBeCancelled() const { return flag_ != nullptr || bound_; }

    // The same cancellation, and also cancelled when `object` goes.
    CancellationToken AlsoOnDestroy(const Object& object) const;

private:
    friend class CancellationTokenSource;
    std::shared_ptr<const bool> flag_;
    std::weak_ptr<ObjectLife> object_;
    bool bound_ = false;
};

// Owner of one cancellation; hands out tokens that see its Cancel.
class CancellationTokenSource {
public:
    CancellationTokenSource() : flag_(std::make_shared<bool>(false)) {}

    CancellationToken Token() const;
    void Cancel() { *flag_ = true; }
    bool IsCancellationRequested() const { return *flag_; }

private:
    std::shared_ptr<bool> flag_;
};

}  // namespace eng
