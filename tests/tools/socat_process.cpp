/*
 * Starts socat with -d -d and collects its standard error until the caller's ready test passes,
 * the deadline runs out, or socat exits with nothing left to read. StopSocat kills a running socat
 * and waits up to five seconds.
 */
#include "socat_process.h"

#include <QDeadlineTimer>

namespace sim {

QString StartSocat(QProcess& socat, const QStringList& arguments, int timeoutMs,
                   const std::function<bool(const QString& output)>& ready, const QString& failure)
{
    socat.setProcessChannelMode(QProcess::SeparateChannels);
    socat.setStandardOutputFile(QProcess::nullDevice());
    socat.setReadChannel(QProcess::StandardError); // what waitForReadyRead waits for
    socat.start(QStringLiteral("socat"), QStringList{QStringLiteral("-d"), QStringLiteral("-d")} + arguments);
    if (!socat.waitForStarted(timeoutMs))
        return QStringLiteral("socat did not start: ") + socat.errorString();

    QDeadlineTimer deadline(timeoutMs);
    QString output;
    while (!deadline.hasExpired()) {
        if (socat.state() != QProcess::Running && socat.bytesAvailable() == 0)
            break;
        // Waits at most 200 ms per pass, so the deadline and the ready test are checked even while
        // socat stays silent.
        socat.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
        output += QString::fromLocal8Bit(socat.readAllStandardError());
        if (ready(output))
            return QString();
    }
    return failure + output;
}

void StopSocat(QProcess& socat)
{
    if (socat.state() != QProcess::NotRunning) {
        socat.kill();
        socat.waitForFinished(5000);
    }
}

} // namespace sim
