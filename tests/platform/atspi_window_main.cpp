// A window for the accessibility bus tests: the real port set-up dialog, a list labelled by its
// group box and a list without a visible label, named as both programs name them.
// Prints "atspi-window: ready <pid> <session bus address>" once shown; then reads commands from
// stdin:
//   select <objectName> <item text>   selects that item, answers "atspi-window: selected"
// and ends at the end of its input. (The session's services write to the same output.)

#include "platform/combo_box_names.h"
#include "platform/port_setup_dialog.h"
#include "platform/serial_port.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QSocketNotifier>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

namespace {

void Answer(const QByteArray& line)
{
    std::fputs("atspi-window: ", stdout);
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QComboBox* FindList(const QString& objectName)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = top->findChild<QComboBox*>(objectName))
            return box;
    return nullptr;
}

void Run(const QByteArray& command)
{
    const QList<QByteArray> words = command.trimmed().split(' ');
    if (words.size() >= 3 && words[0] == "select") {
        const QString text = QString::fromUtf8(command.trimmed().mid(words[0].size() + words[1].size() + 2));
        QComboBox* box = FindList(QString::fromUtf8(words[1]));
        const int at = box ? box->findText(text) : -1;
        if (at < 0) {
            Answer("unknown " + command.trimmed());
            return;
        }
        box->setCurrentIndex(at);
        Answer("selected");
        return;
    }
    Answer("unknown " + command.trimmed());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::NameComboBoxesByLabel();

    platform::TComPort port;
    platform::TComSetupFrm setup(&port);
    setup.show();

    QWidget other;
    other.setWindowTitle(QStringLiteral("Listen"));
    auto* group = new QGroupBox(QString::fromUtf8("Profil wählen"), &other);
    auto* profiles = new QComboBox(group);
    profiles->setObjectName(QStringLiteral("ProfileBox"));
    profiles->addItems({QStringLiteral("Read"), QStringLiteral("DB0ABC")});
    (new QVBoxLayout(group))->addWidget(profiles);
    auto* drives = new QComboBox(&other);
    drives->setObjectName(QStringLiteral("DriveBox"));
    drives->setAccessibleDescription(QStringLiteral("Laufwerk"));
    drives->addItems({QStringLiteral("/"), QStringLiteral("/media/usb")});
    auto* layout = new QVBoxLayout(&other);
    layout->addWidget(group);
    layout->addWidget(drives);
    other.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        pending.append(chunk, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            Run(pending.left(end));
            pending.remove(0, end + 1);
        }
    });

    Answer("ready " + QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
           qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    return app.exec();
}
