/*
 * Runs a 32-bit millisecond interval on a single-shot QTimer in slices of at most INT_MAX. The
 * timeout lambda starts the next slice while remaining_ is above 0, and otherwise restarts the
 * count and emits Timer.
 */
#include "platform/timer.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {
// QTimer takes an int of milliseconds; longer intervals run as several slices.
constexpr qint64 kSlice = std::numeric_limits<int>::max();
}

TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (remaining_ > 0) {
            StartSlice();
            return;
        }
        // Restarted before the emit, so a handler that disables the timer stops the new count.
        Restart();
        emit Timer();
    });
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
    remaining_ = 0;
    if (!enabled_ || interval_ == 0)
        return;
    remaining_ = interval_;
    StartSlice();
}

void TTimer::StartSlice()
{
    // For an interval of 4294967295, the slices are 2147483647, 2147483647 and 1.
    const qint64 slice = std::min(remaining_, kSlice);
    remaining_ -= slice;
    timer_.start(int(slice));
}

} // namespace platform
