#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

#include <unistd.h>

// Runs the event loop until cond holds or a generous limit passes; returns cond.
inline bool WaitUntil(const std::function<bool()>& cond, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(1000);
    }
    return true;
}
