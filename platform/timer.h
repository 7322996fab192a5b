#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A timer as the programs use it: Enabled and Interval are separate properties, an interval
// of 0 gives no events even while enabled, and setting either restarts the count.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Milliseconds, 32 bits unsigned as the original property.
    quint32 Interval() const { return interval_; }
    void SetInterval(quint32 msecs);

    // True while events are due (enabled with an interval above 0).
    bool Running() const { return timer_.isActive(); }

signals:
    void Timer();

private:
    void Restart();
    void StartSlice();

    QTimer timer_;
    qint64 remaining_ = 0; // of the interval, after the running slice
    bool enabled_ = true;
    quint32 interval_ = 1000;
};

} // namespace platform
