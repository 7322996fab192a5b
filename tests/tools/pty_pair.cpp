#include "pty_pair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>

namespace sim {

PtyPair::PtyPair(int timeoutMs)
{
    socat.setProcessChannelMode(QProcess::SeparateChannels);
    socat.setStandardOutputFile(QProcess::nullDevice());
    socat.setReadChannel(QProcess::StandardError); // what waitForReadyRead waits for
    socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                          QStringLiteral("pty,raw,echo=0"), QStringLiteral("pty,raw,echo=0")});
    if (!socat.waitForStarted(timeoutMs)) {
        error = QStringLiteral("socat did not start: ") + socat.errorString();
        return;
    }

    static const QRegularExpression ptyLine(QStringLiteral("PTY is (\\S+)"));
    QDeadlineTimer deadline(timeoutMs);
    QString output;
    while (!deadline.hasExpired()) {
        if (socat.state() != QProcess::Running && socat.bytesAvailable() == 0)
            break;
        socat.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
        output += QString::fromLocal8Bit(socat.readAllStandardError());
        QStringList paths;
        for (auto it = ptyLine.globalMatch(output); it.hasNext();)
            paths << it.next().captured(1);
        const bool transferring = output.contains(QStringLiteral("starting data transfer loop"));
        if (paths.size() >= 2 && transferring && QFileInfo::exists(paths[0]) && QFileInfo::exists(paths[1])) {
            first = paths[0];
            second = paths[1];
            ready = true;
            return;
        }
    }
    error = QStringLiteral("socat gave no pseudo-terminal pair: ") + output;
}

PtyPair::~PtyPair()
{
    if (socat.state() != QProcess::NotRunning) {
        socat.kill();
        socat.waitForFinished(5000);
    }
}

} // namespace sim
