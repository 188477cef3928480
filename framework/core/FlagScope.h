#pragma once
// Raises a flag for the life of a scope and gives it back the value it found on every way out, an exception
// included: an object's "being built" or "closing" state, a change the object makes itself, a job being
// driven.

namespace Ovelund {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), found_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = found_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    const bool found_;
};

} // namespace Ovelund
