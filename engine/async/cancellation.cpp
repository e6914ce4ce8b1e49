#include "engine/async/cancellation.h"

namespace eng {

CancellationToken CancellationToken::OnDestroy(const Object& object) {
    CancellationToken token;
    token.object_ = object.Life();
    token.bound_ = true;
    return token;
}

CancellationToken CancellationToken::AlsoOnDestroy(const Object& object) const {
    CancellationToken token = *this;
    token.object_ = object.Life();
    token.bound_ = true;
    return token;
}

bool CancellationToken::IsCancellationRequested() const {
    if (flag_ && *flag_) return true;
    if (bound_) {
        auto life = object_.lock();
        if (!life || !life->alive) return true;
    }
    return false;
}

CancellationToken CancellationTokenSource::Token() const {
    CancellationToken token;
    token.flag_ = flag_;
    return token;
}

}  // namespace eng
