#include "platform/timer.h"

#include <limits>

namespace platform {

TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Timer);
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(quint32 msecs)
{
    interval_ = msecs;
    Restart();
}

void TTimer::Restart()
{
    timer_.stop();
    if (!enabled_ || interval_ == 0)
        return;
    // QTimer takes an int; longer intervals are clamped (about 24.8 days).
    const quint32 limit = quint32(std::numeric_limits<int>::max());
    timer_.start(int(interval_ > limit ? limit : interval_));
}

} // namespace platform
