#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace sim {

// Starts socat with the arguments, its notices (-d -d) on the read channel, and waits (up to
// timeoutMs) until `ready` holds for what it has written so far. Returns what went wrong, with
// `failure` and socat's output, or an empty text once ready.
QString StartSocat(QProcess& socat, const QStringList& arguments, int timeoutMs,
                   const std::function<bool(const QString& output)>& ready, const QString& failure);

// Stops socat when it is running.
void StopSocat(QProcess& socat);

} // namespace sim
