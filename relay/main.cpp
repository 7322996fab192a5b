#include <QCoreApplication>

#include <sys/resource.h>

#include "platform/error_guard.h"
#include "relay/application.h"
#include "relay/main_window.h"

int main(int argc, char** argv)
{
    // One descriptor per client: allow as many as the system lets the program have.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    platform::GuardedApplication app(argc, argv);
    const auto Form1 = portello::StartRelay(app, QCoreApplication::applicationDirPath() + QStringLiteral("/portello.ini"));
    return app.exec();
}
