#include <QCoreApplication>

#include <sys/resource.h>

#include "platform/combo_box_names.h"
#include "platform/error_guard.h"
#include "platform/message_box.h"
#include "platform/translations.h"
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
    QCoreApplication::setApplicationName(QStringLiteral("Portello"));
    platform::SetApplicationTitle(QStringLiteral("Portello"));
    platform::LoadGermanTranslations(app);
    platform::NameComboBoxesByLabel();

    portello::TForm1 Form1(QCoreApplication::applicationDirPath() + QStringLiteral("/portello.ini"));
    QObject::connect(&Form1, &portello::TForm1::Terminated, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Form1.show();
    return app.exec();
}
