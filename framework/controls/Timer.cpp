/*
 * Drives a Timer object from a QTimer. Settings are stored and pushed to the QTimer by Apply. Each
 * timeout is checked through SourceCall and, when held, Dispatch schedules Tick, which raises
 * Action.
 */
#include "framework/controls/Timer.h"

#include "framework/core/Assert.h"
#include "framework/core/SourceCall.h"
#include "framework/dispatch/Dispatch.h"
#include "framework/qt/DeferredPtr.h"
#include "framework/runtime/UIThread.h"

#include <QTimer>

#include <algorithm>

namespace Ovelund {

struct TimerNative {
    DeferredPtr<QTimer> timer{new QTimer};
    // Stopping first means the QTimer emits no further timeouts, whatever happens to it
    // afterwards.
    ~TimerNative() { timer->stop(); }
};

const ClassRecord& Timer::Lookup() {
    static const ClassRecord record = ClassBuilder<Timer>("Timer", &Object::Lookup())
                                          .Event<>(EventAction, "Action")
                                          .Property("Mode", &Timer::SetMode, &Timer::Mode)
                                          .Property("Period", &Timer::SetPeriod, &Timer::Period)
                                          .Build();
    return record;
}

Timer::Timer() : native_(std::make_unique<TimerNative>()) {
    native_->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(native_->timer.get(), &QTimer::timeout, [this] {
        const SourceCall call(weak_from_this());
        if (call.Held())
            Dispatch([this] { Tick(); });
    });
}

Timer::~Timer() = default;

void Timer::SetMode(std::int32_t mode) {
    CheckUIThread();
    mode_ = mode;
    Apply();
}

void Timer::SetPeriod(std::int32_t period) {
    CheckUIThread();
    period_ = period;
    Apply();
}

void Timer::Reset() {
    CheckUIThread();
    Apply();
}

void Timer::Apply() {
    // A period below 1 ms is taken as 1 ms; the toolkit's timers take an int.
    native_->timer->setInterval(std::max<std::int32_t>(period_, 1));
    native_->timer->setSingleShot(mode_ == ModeSingle);
    // start() also restarts a running timer, which is how Reset begins the period anew; any mode
    // other than 1 or 2 stops it.
    if (mode_ == ModeSingle || mode_ == ModeMultiple)
        native_->timer->start();
    else
        native_->timer->stop();
}

void Timer::Tick() {
    CheckUIThread();
    OVELUND_ASSERT(SourceCall::Held(*this));
    // Cleared before raising, so the handler reads Mode 0 and a later Apply does not start the
    // timer again.
    if (mode_ == ModeSingle)
        mode_ = ModeOff;
    RaiseEvent(EventAction, shared_from_this());
}

} // namespace Ovelund
