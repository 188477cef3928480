#include "framework/core/SourceCall.h"

#include "framework/core/Assert.h"

namespace Ovelund {

namespace {

// The innermost mark of this thread: calls nest when a handler runs the event loop. Sources live on the
// user-interface thread; a delegate invoked on another thread marks its own chain.
thread_local const FrameworkReference* innermost = nullptr;

} // namespace

FrameworkReference::FrameworkReference(const Object* object) : object_(object), outer_(innermost) {
    innermost = this;
}

FrameworkReference::~FrameworkReference() {
    OVELUND_ASSERT(innermost == this);
    innermost = outer_;
}

long FrameworkReference::Count(const Object& object) {
    long count = 0;
    for (const FrameworkReference* mark = innermost; mark; mark = mark->outer_)
        count += mark->object_ == &object ? 1 : 0;
    return count;
}

} // namespace Ovelund
