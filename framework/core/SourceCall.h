#pragma once
// A call of the event loop into an event source (a socket, a timer). It holds the source through the call, so
// that a handler may drop the program's last reference to it. The framework's references during a call are
// no ownership: a source that only they hold is let go of, counts as closed and raises nothing more.

#include "framework/core/Object.h"

namespace Ovelund {

// Marks a reference that the framework holds on `object` for the length of a call: a source call's hold, the
// sender an event lends its handler, a delegate's target. Marks nest; nil marks nothing. A handler's sender
// parameter counts as the framework's until the handler returns, even where the handler moves it elsewhere.
class FrameworkReference {
public:
    explicit FrameworkReference(const Object* object);
    ~FrameworkReference();
    FrameworkReference(const FrameworkReference&) = delete;
    FrameworkReference& operator=(const FrameworkReference&) = delete;

    // How many references to `object` are marked now on this thread.
    static long Count(const Object& object);

private:
    const Object* object_;
    const FrameworkReference* outer_;
};

class SourceCall {
public:
    // Holds `source` for the call, or nothing when it is gone.
    explicit SourceCall(const WeakRef<Object>& source) : source_(source.lock()), mark_(source_.get()) {}

    // Whether the source is there and its program holds it.
    bool Held() const { return source_ && Held(*source_); }

    // Whether the program holds `source`: a reference beyond the framework's marked ones.
    static bool Held(const Object& source) {
        return source.weak_from_this().use_count() > FrameworkReference::Count(source);
    }

private:
    Ref<Object> source_;
    FrameworkReference mark_;
};

} // namespace Ovelund
