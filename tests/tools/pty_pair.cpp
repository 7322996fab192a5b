/*
 * Runs socat between two raw pseudo-terminals and waits until its notices name both terminals and
 * report the data transfer loop. With link names, each end is reached through a link, removed
 * first if one was left over, so a Start after Stop brings the pair back under the same paths.
 * Without link names, First and Second are the terminal paths socat reports.
 */
#include "pty_pair.h"

#include "socat_process.h"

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
    Start();
}

bool PtyPair::Start()
{
    // While socat still runs, Start changes nothing and reports the last result.
    if (socat.state() != QProcess::NotRunning)
        return ready;
    ready = false;
    first.clear();
    second.clear();
    QStringList ends;
    for (const QString& link : {firstLink, secondLink}) {
        QString end = QStringLiteral("pty,raw,echo=0");
        if (!link.isEmpty()) {
            QFile::remove(link); // left by a socat that was killed
            end += QStringLiteral(",link=") + link;
        }
        ends << end;
    }
    static const QRegularExpression ptyLine(QStringLiteral("PTY is (\\S+)"));
    error = StartSocat(
        socat, ends, timeoutMs,
        [this](const QString& output) {
            QStringList paths;
            for (auto it = ptyLine.globalMatch(output); it.hasNext();)
                paths << it.next().captured(1);
            if (paths.size() < 2 || !output.contains(QStringLiteral("starting data transfer loop")))
                return false;
            const QString a = firstLink.isEmpty() ? paths[0] : firstLink;
            const QString b = secondLink.isEmpty() ? paths[1] : secondLink;
            // Both paths must exist before the pair counts as ready; returning false keeps
            // StartSocat reading until its deadline.
            if (!QFileInfo::exists(a) || !QFileInfo::exists(b))
                return false;
            first = a;
            second = b;
            return true;
        },
        QStringLiteral("socat gave no pseudo-terminal pair: "));
    ready = error.isEmpty();
    return ready;
}

void PtyPair::Stop()
{
    ready = false;
    if (socat.state() == QProcess::NotRunning)
        return;
    // Asked to end, socat takes its links with it.
    socat.terminate();
    // If socat has not ended within 10 seconds, StopSocat kills it.
    if (!socat.waitForFinished(10000))
        StopSocat(socat);
}

PtyPair::~PtyPair()
{
    StopSocat(socat);
}

} // namespace sim
