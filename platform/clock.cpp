/*
 * Holds one process-wide clock state behind a mutex: Now returns the fixed moment or the PC's
 * time, Date and Time derive from it, and ClockFixture saves and restores that state around a
 * test.
 */
#include "platform/clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

struct ClockState {
    QMutex mutex;
    bool fixed = false;
    QDateTime moment;
};

ClockState& State()
{
    static ClockState state;
    return state;
}

} // namespace

QDateTime Now()
{
    ClockState& s = State();
    QMutexLocker lock(&s.mutex);
    return s.fixed ? s.moment : QDateTime::currentDateTime();
}

QDate Date()
{
    return Now().date();
}

QTime Time()
{
    return Now().time();
}

void SetClock(const QDateTime& moment)
{
    ClockState& s = State();
    QMutexLocker lock(&s.mutex);
    s.fixed = true;
    s.moment = moment;
}

void AdvanceClock(qint64 msecs)
{
    ClockState& s = State();
    QMutexLocker lock(&s.mutex);
    if (!s.fixed) {
        s.fixed = true;
        // A running clock is frozen first, so AdvanceClock(60000) gives the current time plus one
        // minute, which then stays put.
        s.moment = QDateTime::currentDateTime();
    }
    s.moment = s.moment.addMSecs(msecs);
}

void ResetClock()
{
    ClockState& s = State();
    QMutexLocker lock(&s.mutex);
    s.fixed = false;
    s.moment = QDateTime();
}

bool ClockIsFixed()
{
    ClockState& s = State();
    QMutexLocker lock(&s.mutex);
    return s.fixed;
}

// previous_ reads wasFixed_, which is declared before it and so is already set; an unfixed clock
// remembers no moment.
ClockFixture::ClockFixture(const QDateTime& moment)
    : wasFixed_(ClockIsFixed()), previous_(wasFixed_ ? Now() : QDateTime())
{
    SetClock(moment);
}

ClockFixture::~ClockFixture()
{
    // Nested fixtures unwind innermost first, each putting back the state it found.
    if (wasFixed_)
        SetClock(previous_);
    else
        ResetClock();
}

} // namespace platform
