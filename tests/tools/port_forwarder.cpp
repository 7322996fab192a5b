#include "port_forwarder.h"

#include "socat_process.h"

#include <QRegularExpression>

namespace sim {

PortForwarder::PortForwarder(quint16 targetPort, int timeoutMs)
{
    static const QRegularExpression listening(QStringLiteral("listening on AF=2 127\\.0\\.0\\.1:(\\d+)"));
    // Port 0: the system picks a free one, which socat names in its notice.
    error = StartSocat(
        socat,
        {QStringLiteral("TCP-LISTEN:0,bind=127.0.0.1,fork,reuseaddr"),
         QStringLiteral("TCP:127.0.0.1:%1").arg(targetPort)},
        timeoutMs,
        [this](const QString& output) {
            const QRegularExpressionMatch m = listening.match(output);
            if (m.hasMatch())
                port = quint16(m.captured(1).toUInt());
            // The forwarder is ready once a nonzero port has been parsed.
            return port != 0;
        },
        QStringLiteral("socat did not listen: "));
}

PortForwarder::~PortForwarder()
{
    StopSocat(socat);
}

} // namespace sim
