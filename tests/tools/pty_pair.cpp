#include "pty_pair.h"

#include "socat_process.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace sim {

PtyPair::PtyPair(int timeoutMs)
{
    static const QRegularExpression ptyLine(QStringLiteral("PTY is (\\S+)"));
    error = StartSocat(
        socat, {QStringLiteral("pty,raw,echo=0"), QStringLiteral("pty,raw,echo=0")}, timeoutMs,
        [this](const QString& output) {
            QStringList paths;
            for (auto it = ptyLine.globalMatch(output); it.hasNext();)
                paths << it.next().captured(1);
            const bool transferring = output.contains(QStringLiteral("starting data transfer loop"));
            if (paths.size() < 2 || !transferring || !QFileInfo::exists(paths[0]) || !QFileInfo::exists(paths[1]))
                return false;
            first = paths[0];
            second = paths[1];
            return true;
        },
        QStringLiteral("socat gave no pseudo-terminal pair: "));
    ready = error.isEmpty();
}

PtyPair::~PtyPair()
{
    StopSocat(socat);
}

} // namespace sim
