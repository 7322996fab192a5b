// Portello as its entry point sets it up, in a running event loop: the real error boxes, each
// closed with its OK, do not end the program; only the main window does.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "common/print_qstring.h"
#include "common/unexpected_boxes.h"
#include "common/when_open.h"
#include "platform/port_setup_dialog.h"
#include "platform/serial_port.h"
#include "relay/application.h"
#include "relay/main_window.h"
#include "relay/server_setting_dialog.h"
#include "relay_test_support.h"
#include "tools/pty_pair.h"

#include <functional>

namespace {

// Counts the requests to end the event loop that reach the application, and holds them back.
class QuitRequests : public QObject {
public:
    QuitRequests() { qApp->installEventFilter(this); }
    ~QuitRequests() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++count;
            return true;
        }
        return false;
    }
};

// Presses OK on every real message box that shows, and keeps their texts.
class BoxCloser {
public:
    BoxCloser()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (box && box->isVisible()) {
                    texts << box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        timer.start();
    }
    QTimer timer;
    QStringList texts;
};

// Runs act inside the application's event loop and lets the loop run on until done holds and
// the requests made meanwhile have been handled; returns the loop's exit code.
int RunInEventLoop(const std::function<void()>& act, const std::function<bool()>& done = [] { return true; })
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done())
            return;
        poll.stop();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    QTimer::singleShot(0, qApp, [&] {
        act();
        poll.start(10);
    });
    return QCoreApplication::exec();
}

class RelayApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
        port = relaytest::FreePort();
        ASSERT_NE(port, 0);
        form = portello::StartRelay(*qApp, dir.filePath(QStringLiteral("portello.ini")));
    }

    void TearDown() override { form.reset(); }

    void SetServerPort(const QString& text)
    {
        portello::Tserversetting& dialog = *form->serversetting;
        WhenOpen(dialog, [&dialog, text] { dialog.Edit1->setText(text); }, dialog.Button1);
        form->Server1->trigger();
    }

    void SetComPort(const QString& name)
    {
        QTimer::singleShot(0, [name] {
            auto* setup = qobject_cast<platform::TComSetupFrm*>(QApplication::activeModalWidget());
            if (!setup)
                return;
            setup->PortBox()->setEditText(name);
            setup->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        form->COMPort2->trigger();
    }

    RealBoxesExpected realBoxes;
    QTemporaryDir dir;
    sim::PtyPair pty;
    quint16 port = 0;
    std::unique_ptr<portello::TForm1> form;
};

TEST_F(RelayApplication, ClosedErrorBoxesDoNotEndTheProgram)
{
    QTcpServer occupant;
    const quint16 taken = relaytest::FreePort();
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, taken));
    struct Case {
        const char* name;
        std::function<void()> act;
        QString box; // the beginning of its text
    };
    const Case cases[] = {
        {"no number", [&] { SetServerPort(QStringLiteral("abc")); }, QStringLiteral("'abc' ist kein gültiger Integerwert")},
        {"out of range", [&] { SetServerPort(QStringLiteral("70000")); }, QStringLiteral("'70000' ist kein gültiger Port")},
        {"in use", [&] { SetServerPort(QString::number(taken)); },
         QStringLiteral("Die angegebene Adresse ist bereits in Gebrauch")},
        {"serial port", [&] { SetComPort(dir.filePath(QStringLiteral("no-such-tty"))); },
         QStringLiteral("Unable to open com port ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetServerPort(QString::number(port));
        form->ComPort1->SetPort(pty.First());
        form->Serverstarten1->trigger();
        ASSERT_TRUE(form->ServerActive());
        ASSERT_TRUE(form->ComPort1->Connected());

        QuitRequests quits;
        BoxCloser boxes;
        EXPECT_EQ(RunInEventLoop(c.act), 0);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(c.box)) << boxes.texts[0].toStdString();
        EXPECT_EQ(quits.count, 0) << "the box ended the program";
        EXPECT_TRUE(form->isVisible());
    }

    // The window's close ends it.
    QuitRequests quits;
    EXPECT_EQ(RunInEventLoop([&] { form->close(); }), 0);
    EXPECT_EQ(quits.count, 1);
}

// Listening again after a client's leave fails while Portello is in the background (no active
// window): the box, once closed, does not end it either.
TEST_F(RelayApplication, ClosedListenErrorBoxInTheBackgroundDoesNotEndTheProgram)
{
    form->ComPort1->SetPort(pty.First());
    SetServerPort(QString::number(port));
    form->Serverstarten1->trigger();
    // The sanitizer build checks the end of a loop thread once in a process and needs a free
    // descriptor for that: one end here, before the descriptors run out.
    form->Serveranhalten1->trigger();
    form->Serverstarten1->trigger();
    ASSERT_TRUE(form->ServerActive());

    QuitRequests quits;
    BoxCloser boxes;
    bool closed = false;
    EXPECT_EQ(RunInEventLoop(
                  [&] {
                      QApplication::setActiveWindow(nullptr);
                      closed = relaytest::LeaveWithoutDescriptorsLeft(*form->ServerSocket1, port);
                  },
                  [&] { return !closed || !boxes.texts.isEmpty(); }),
              0);
    ASSERT_TRUE(closed);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Keine Ressourcen verfügbar")});
    EXPECT_EQ(quits.count, 0) << "the box ended the program";
    EXPECT_TRUE(form->isVisible());
}

} // namespace
