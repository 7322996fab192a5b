#pragma once

// A private desktop session for one window program: its own X server (Xvfb) and its own D-Bus
// session, in which the accessibility bus starts on demand. Everything it starts ends with it.

#include "common/atspi_bus.h"
#include "common/wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace atspi {

class Session {
public:
    // What is missing on this machine to run a session, or an empty text.
    static QString MissingTools()
    {
        QStringList missing;
        for (const char* tool : {"Xvfb", "dbus-run-session"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missing << QString::fromLatin1(tool);
        if (!QFileInfo::exists(QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service")))
            missing << QStringLiteral("the accessibility bus service (at-spi2-core)");
        return missing.join(QStringLiteral(", "));
    }

    // Starts the X server and, in a new D-Bus session on it, program with its accessibility on.
    // The program announces itself with "atspi-window: ready <pid> <session bus address>" and
    // ends at the end of its input. Returns an empty text or what went wrong.
    QString Start(const QString& program) { return Launch({QStringLiteral("--"), program}); }

    // The same for a program that does not announce itself (one of the real programs): the
    // session announces it, and it is ended by SIGTERM at the end.
    QString StartProgram(const QString& program)
    {
        terminate_ = true;
        return Launch({QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("echo \"atspi-window: ready $$ $DBUS_SESSION_BUS_ADDRESS\"; exec \"$0\""),
                       program});
    }

    // A window manager to run on the display before the program starts, or none (the default).
    void SetWindowManager(const QString& program) { wmProgram_ = program; }

    // Sends one command to the window and returns its answer.
    QByteArray Command(const QByteArray& command)
    {
        window_.write(command + '\n');
        return ReadLine();
    }

    qint64 WindowPid() const { return pid_; }
    // Whether the program still runs (it has not ended, and is no zombie either).
    bool WindowRunning() const
    {
        if (pid_ <= 0 || ::kill(pid_t(pid_), 0) != 0)
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && line.mid(end + 2, 1) != "Z";
    }
    QString SessionAddress() const { return sessionAddress_; }

    ~Session()
    {
        if (window_.state() != QProcess::NotRunning) {
            const qint64 group = window_.processId();
            if (terminate_ && pid_ > 0)
                ::kill(pid_t(pid_), SIGTERM);
            window_.closeWriteChannel(); // the window ends at the end of its input
            if (!window_.waitForFinished(15000))
                window_.kill();
            window_.waitForFinished(5000);
            // Services the session bus started and that outlive it.
            if (group > 0)
                ::kill(-pid_t(group), SIGTERM);
        }
        if (windowManager_.state() != QProcess::NotRunning) {
            windowManager_.terminate();
            if (!windowManager_.waitForFinished(10000))
                windowManager_.kill();
            windowManager_.waitForFinished(5000);
        }
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            if (!xvfb_.waitForFinished(10000))
                xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }

private:
    QString Launch(const QStringList& arguments)
    {
        if (!runtime_.isValid())
            return QStringLiteral("no temporary folder");
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1024x768x24"), QStringLiteral("-noreset")});
        xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It stays while clients come and go (the accessibility bus launcher may connect and leave
        // before the program connects), and ends with the test.
        xvfb_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        xvfb_.start();
        if (!WaitUntil([&] { return xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning; }, 30000) ||
            !xvfb_.canReadLine())
            return QStringLiteral("Xvfb gave no display");
        const QString display = QStringLiteral(":") + QString::fromLatin1(xvfb_.readLine().trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        if (!wmProgram_.isEmpty()) {
            QProcessEnvironment display = QProcessEnvironment::systemEnvironment();
            display.insert(QStringLiteral("DISPLAY"), env.value(QStringLiteral("DISPLAY")));
            windowManager_.setProcessEnvironment(display);
            windowManager_.setProgram(wmProgram_);
            windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            windowManager_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
            windowManager_.start();
            if (!windowManager_.waitForStarted(30000))
                return wmProgram_ + QStringLiteral(" did not start");
        }
        window_.setProcessEnvironment(env);
        window_.setProgram(QStringLiteral("dbus-run-session"));
        window_.setArguments(arguments);
        window_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A group of its own, so that the session's services can be ended with it. Should the
        // test end first, the window ends at the end of its input (a real program when its X
        // server ends) and the session with it.
        window_.setChildProcessModifier([] { ::setsid(); });
        window_.start();
        const QList<QByteArray> ready = ReadLine().split(' ');
        if (ready.size() != 3 || ready[0] != "ready")
            return QStringLiteral("the window did not start");
        pid_ = ready[1].toLongLong();
        sessionAddress_ = QString::fromUtf8(ready[2]);
        return {};
    }

    // The window's next answer; lines of the session's services are passed on to stdout.
    QByteArray ReadLine()
    {
        static const QByteArray kPrefix = "atspi-window: ";
        QByteArray line;
        WaitUntil(
            [&] {
                while (window_.canReadLine()) {
                    line = window_.readLine();
                    if (line.startsWith(kPrefix))
                        return true;
                    std::fputs(line.constData(), stdout);
                }
                line.clear();
                return window_.state() == QProcess::NotRunning;
            },
            30000);
        return line.mid(kPrefix.size()).trimmed();
    }

    QTemporaryDir runtime_;
    QProcess xvfb_;
    QString wmProgram_;
    QProcess windowManager_;
    QProcess window_;
    qint64 pid_ = 0;
    bool terminate_ = false;
    QString sessionAddress_;
};

// Connects bus to the accessibility bus of the session and waits until the program is on it and
// ready holds; sets application to the program's bus name. Returns an empty text or what went
// wrong.
inline QString ConnectToProgram(const Session& session, Bus& bus, QString& application,
                                const std::function<bool()>& ready, int limitMs = 30000)
{
    const QString connected = bus.Connect(session.SessionAddress());
    if (!connected.isEmpty())
        return connected;
    const bool there = WaitUntil(
        [&] {
            application = bus.ApplicationOf(session.WindowPid());
            return !application.isEmpty() && ready();
        },
        limitMs);
    return there ? QString() : QStringLiteral("the program did not reach the accessibility bus");
}

} // namespace atspi
