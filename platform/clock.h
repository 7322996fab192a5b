#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The one clock of the program: the PC's local date and time, or a fixed moment set by a test.
namespace platform {

QDateTime Now();
QDate Date();
QTime Time();

// Fixes the clock at the given moment until the next SetClock, AdvanceClock or ResetClock.
void SetClock(const QDateTime& moment);
// Moves a fixed clock on (or, while the PC's clock runs, fixes it first at the current moment).
void AdvanceClock(qint64 msecs);
// Back to the PC's clock.
void ResetClock();
bool ClockIsFixed();

// Fixes the clock for the lifetime of the object and returns to the previous state after it.
class ClockFixture {
public:
    explicit ClockFixture(const QDateTime& moment);
    ~ClockFixture();
    ClockFixture(const ClockFixture&) = delete;
    ClockFixture& operator=(const ClockFixture&) = delete;

private:
    bool wasFixed_;
    QDateTime previous_;
};

} // namespace platform
