#include "pty_pair.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace sim {

PtyPair::PtyPair(int timeoutMs) : PtyPair(QString(), QString(), timeoutMs) {}

PtyPair::PtyPair(const QString& firstLink, const QString& secondLink, int timeoutMs)
    : firstLink(firstLink)
    , secondLink(secondLink)
    , timeoutMs(timeoutMs)
{
    socat.setProcessChannelMode(QProcess::SeparateChannels);
    socat.setStandardOutputFile(QProcess::nullDevice());
    socat.setReadChannel(QProcess::StandardError); // what waitForReadyRead waits for
    Start();
}

bool PtyPair::Start()
{
    if (socat.state() != QProcess::NotRunning)
        return ready;
    ready = false;
    first.clear();
    second.clear();
    error.clear();
    QStringList ends;
    for (const QString& link : {firstLink, secondLink}) {
        QString end = QStringLiteral("pty,raw,echo=0");
        if (!link.isEmpty()) {
            QFile::remove(link); // left by a socat that was killed
            end += QStringLiteral(",link=") + link;
        }
        ends << end;
    }
    socat.start(QStringLiteral("socat"), QStringList{QStringLiteral("-d"), QStringLiteral("-d")} + ends);
    if (!socat.waitForStarted(timeoutMs)) {
        error = QStringLiteral("socat did not start: ") + socat.errorString();
        return false;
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
        if (paths.size() >= 2 && transferring) {
            const QString a = firstLink.isEmpty() ? paths[0] : firstLink;
            const QString b = secondLink.isEmpty() ? paths[1] : secondLink;
            if (QFileInfo::exists(a) && QFileInfo::exists(b)) {
                first = a;
                second = b;
                ready = true;
                return true;
            }
        }
    }
    error = QStringLiteral("socat gave no pseudo-terminal pair: ") + output;
    return false;
}

void PtyPair::Stop()
{
    ready = false;
    if (socat.state() == QProcess::NotRunning)
        return;
    socat.terminate();
    if (!socat.waitForFinished(10000)) {
        socat.kill();
        socat.waitForFinished(5000);
    }
}

PtyPair::~PtyPair()
{
    if (socat.state() != QProcess::NotRunning) {
        socat.kill();
        socat.waitForFinished(5000);
    }
}

} // namespace sim
