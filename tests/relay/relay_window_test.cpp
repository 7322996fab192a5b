/*
 * Tests the relay's main window TForm1: its list, menus and dialogs, and how it reads and writes
 * its ini file. Each test gets a fresh temporary directory from the fixture, and every form is
 * built on an ini path inside it, so a test starts with no file unless it writes one with
 * WriteIni. Tests read the file back through IniContent or TIniFile, after the form's scope has
 * closed. Modal dialogs are driven by WhenModal, which must be called before the trigger that
 * opens the dialog; otherwise the trigger blocks with no one to close the dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/ini_file.h"
#include "platform/port_setup_dialog.h"
#include "platform/packet_reader.h"
#include "platform/serial_port.h"
#include "relay/about_box.h"
#include "relay/main_window.h"
#include "relay/server_setting_dialog.h"

using portello::TForm1;

namespace {

// SetUp stops the test when the temporary directory could not be made, because every path below
// points into it.
class RelayWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // This is only a path and the file need not exist; the form reads it when built and writes it
    // when closed.
    QString IniPath() const { return dir.filePath(QStringLiteral("portello.ini")); }

    void WriteIni(const QByteArray& content)
    {
        // WriteOnly truncates, so the file holds exactly the given bytes. QFile closes when it
        // leaves scope, so the bytes are on disk before a form reads them.
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray IniContent() const
    {
        QFile file(IniPath());
        // A missing file gives an empty array, which BeendenWritesNothing compares with the empty
        // content of its "no file" case.
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    QTemporaryDir dir;
};

// Runs `act` inside the next modal loop that starts.
void WhenModal(std::function<void()> act)
{
    // The zero-delay timer fires only once an event loop processes events, which here is the
    // dialog's modal loop started by the following trigger. act is captured by value because the
    // parameter is gone by then.
    QTimer::singleShot(0, [act] { act(); });
}

} // namespace

TEST_F(RelayWindow, StartsWithTenEmptyLinesAndItsMenus)
{
    TForm1 form(IniPath());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("c."));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    // Ten list lines are created at once, each with empty text, before any data arrives.
    ASSERT_EQ(form.ListBox1->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(form.ListBox1->item(i)->text().isEmpty()) << i;
    EXPECT_EQ(form.ListBox1->size(), QSize(284, 132));
    EXPECT_EQ(form.findChild<QListWidget*>(QStringLiteral("ListBox1")), form.ListBox1);

    struct Item {
        QAction* action;
        const char* name;
        QString text;
        QKeySequence key;
    };
    // Each row pairs an action member with its object name, its text and its shortcut;
    // QKeySequence() means no shortcut.
    const Item items[] = {
        {form.Serverstarten1, "Serverstarten1", QStringLiteral("Server &starten"), QKeySequence(Qt::Key_F2)},
        {form.Serveranhalten1, "Serveranhalten1", QStringLiteral("Server anhalten"), QKeySequence(Qt::Key_F3)},
        {form.Beenden1, "Beenden1", QStringLiteral("B&eenden"), QKeySequence()},
        {form.COMPort2, "COMPort2", QStringLiteral("COM-Port"), QKeySequence()},
        {form.Server1, "Server1", QStringLiteral("Server"), QKeySequence()},
        {form.ber1, "ber1", QStringLiteral("Über..."), QKeySequence()},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(item.action->objectName(), QLatin1String(item.name));
        EXPECT_EQ(item.action->text(), item.text);
        EXPECT_EQ(item.action->shortcut(), item.key);
    }
    const QList<QAction*> bar = form.menuBar()->actions();
    // The bar holds three entries: two menus and, as the third, the ber1 action itself rather than
    // a submenu.
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&Datei"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("&Einstellungen"));
    EXPECT_EQ(bar[2], form.ber1);
    EXPECT_EQ(form.Datei1->actions(), (QList<QAction*>{form.Serverstarten1, form.Serveranhalten1, form.Beenden1}));
    EXPECT_EQ(form.Einstellungen1->actions(), (QList<QAction*>{form.COMPort2, form.Server1}));

    // Nothing is opened at start.
    EXPECT_FALSE(form.ServerActive());
    // Building the form neither starts the server nor opens the serial port, and each stored group
    // payload is empty.
    EXPECT_FALSE(form.ComPort1->Connected());
    for (const QByteArray& store : form.LastGroupPayload())
        EXPECT_TRUE(store.isEmpty());
}

TEST_F(RelayWindow, DialogsCarryTheirTexts)
{
    TForm1 form(IniPath());
    // Both dialogs exist as soon as the form is built, before either is shown.
    ASSERT_NE(form.serversetting, nullptr);
    EXPECT_EQ(form.serversetting->windowTitle(), QStringLiteral("Server"));
    EXPECT_EQ(form.serversetting->Label1->text(), QStringLiteral("Serviceport"));
    EXPECT_EQ(form.serversetting->Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(form.serversetting->Button1->isDefault());
    EXPECT_EQ(form.serversetting->Button2->text(), QStringLiteral("Abbrechen"));

    ASSERT_NE(form.aboutbox, nullptr);
    EXPECT_EQ(form.aboutbox->windowTitle(), QStringLiteral("Portello"));
    EXPECT_EQ(form.aboutbox->Label1->text(),
              QStringLiteral("Einfaches Programm um COM-Port Daten an ein TCP-Socket zu übergeben."));
    EXPECT_EQ(form.aboutbox->Label2->text(), QStringLiteral("Prüft auf WX200 Checksummen."));
    EXPECT_EQ(form.aboutbox->Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(form.aboutbox->Button1->isDefault());

    bool shown = false;
    WhenModal([&] {
        // Visibility is checked inside the modal loop because the dialog is hidden again once
        // Button1 closes it and trigger returns.
        shown = form.aboutbox->isVisible() && form.aboutbox->isModal();
        form.aboutbox->Button1->click();
    });
    form.ber1->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form.aboutbox->isVisible());
}

TEST_F(RelayWindow, SettingsDefaultWithoutFile)
{
    TForm1 form(IniPath());
    // With no ini file, the server port defaults to 6980, the serial port to COM2, and the
    // dialog's edit shows the port as text.
    EXPECT_EQ(form.ServerPort(), 6980);
    EXPECT_EQ(form.ComPort1->Port(), QStringLiteral("COM2"));
    EXPECT_EQ(form.serversetting->Edit1->text(), QStringLiteral("6980"));
}

TEST_F(RelayWindow, SettingsReadAtStartAndWrittenAtClose)
{
    // CRLF line ends and the extra section Other mirror a file written elsewhere; Other/Keep must
    // survive the write at close.
    WriteIni("[Other]\r\nKeep=1\r\n[Server]\r\nPort=7012\r\n[COMPort]\r\nPort=COM5\r\n");
    {
        TForm1 form(IniPath());
        EXPECT_EQ(form.ServerPort(), 7012);
        EXPECT_EQ(form.ComPort1->Port(), QStringLiteral("COM5"));
        EXPECT_EQ(form.serversetting->Edit1->text(), QStringLiteral("7012"));

        // A new port from the dialog and a new serial port name are written at close.
        WhenModal([&] {
            form.serversetting->Edit1->setText(QStringLiteral("7013"));
            form.serversetting->Button1->click();
        });
        form.Server1->trigger();
        EXPECT_EQ(form.ServerPort(), 7013);
        // The serial port name is set directly rather than through a dialog; it still reaches the
        // file at close.
        form.ComPort1->SetPort(QStringLiteral("/dev/ttyUSB0"));

        // close must both succeed and emit Terminated exactly once.
        QSignalSpy terminated(&form, &TForm1::Terminated);
        EXPECT_TRUE(form.close());
        EXPECT_EQ(terminated.count(), 1);
    }
    // Read only after the inner scope has destroyed the form, so the file checked is the one
    // written at close.
    platform::TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port"), 0), 7013);
    EXPECT_EQ(ini.ReadString(QStringLiteral("COMPort"), QStringLiteral("Port"), QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Keep"), QString()), QStringLiteral("1"));

    // A second form built on the same file picks up both written values.
    TForm1 again(IniPath());
    EXPECT_EQ(again.ServerPort(), 7013);
    EXPECT_EQ(again.ComPort1->Port(), QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(RelayWindow, ClosingWithoutFileWritesTheDefaults)
{
    {
        TForm1 form(IniPath());
        // Closing without a file creates one holding the two defaults.
        form.close();
    }
    platform::TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port"), 0), 6980);
    EXPECT_EQ(ini.ReadString(QStringLiteral("COMPort"), QStringLiteral("Port"), QString()), QStringLiteral("COM2"));
}

TEST_F(RelayWindow, BeendenWritesNothing)
{
    struct Case {
        const char* name;
        QByteArray content; // empty: no file
    };
    const Case cases[] = {
        {"no file", QByteArray()},
        {"file", QByteArray("[Server]\r\nPort=7020\r\n[COMPort]\r\nPort=COM4\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reuses one directory, so the previous case's file is removed first; the "no
        // file" case then really starts without one.
        QFile::remove(IniPath());
        if (!c.content.isEmpty())
            WriteIni(c.content);
        TForm1 form(IniPath());
        WhenModal([&] {
            form.serversetting->Edit1->setText(QStringLiteral("7021"));
            form.serversetting->Button1->click();
        });
        form.Server1->trigger();
        form.ComPort1->SetPort(QStringLiteral("COM7"));

        QSignalSpy terminated(&form, &TForm1::Terminated);
        // Beenden ends the program (Terminated fires) but writes nothing: the absent file stays
        // absent and the existing bytes stay unchanged, even though port 7021 and COM7 were set.
        form.Beenden1->trigger();
        EXPECT_EQ(terminated.count(), 1);
        EXPECT_EQ(QFile::exists(IniPath()), !c.content.isEmpty());
        EXPECT_EQ(IniContent(), c.content);
    }
}

TEST_F(RelayWindow, PortDialogShowsTheTextLastTyped)
{
    WriteIni("[Server]\r\nPort=7030\r\n");
    TForm1 form(IniPath());
    EXPECT_EQ(form.serversetting->Edit1->text(), QStringLiteral("7030"));

    // Cancel keeps the port; the edit keeps what was typed.
    WhenModal([&] {
        form.serversetting->Edit1->setText(QStringLiteral("7031"));
        form.serversetting->Button2->click();
    });
    form.Server1->trigger();
    // Abbrechen leaves the server port at 7030, while the edit keeps the typed 7031; the next
    // showing starts from that text, as checked below.
    EXPECT_EQ(form.ServerPort(), 7030);
    EXPECT_EQ(form.serversetting->Edit1->text(), QStringLiteral("7031"));

    QString shownText;
    WhenModal([&] {
        shownText = form.serversetting->Edit1->text();
        form.serversetting->Button1->click();
    });
    form.Server1->trigger();
    EXPECT_EQ(shownText, QStringLiteral("7031"));
    EXPECT_EQ(form.ServerPort(), 7031);
    // Accepting a new port in the dialog does not start the server.
    EXPECT_FALSE(form.ServerActive());
}

TEST_F(RelayWindow, SerialPortSetUp)
{
    {
        TForm1 form(IniPath());
        // DTR and RTS are held off; the line is 9600 8N1 without flow control.
        EXPECT_FALSE(form.ComPort1->DTR());
        EXPECT_FALSE(form.ComPort1->RTS());
        EXPECT_EQ(form.ComPort1->BaudRate(), 9600);
        EXPECT_EQ(form.ComPort1->DataBits(), QSerialPort::Data8);
        EXPECT_EQ(form.ComPort1->Parity(), QSerialPort::NoParity);
        EXPECT_EQ(form.ComPort1->StopBits(), QSerialPort::OneStop);
        EXPECT_EQ(form.ComPort1->FlowControl(), QSerialPort::NoFlowControl);
        // Five packet readers follow AllStationGroups in order; object names count from 1, so
        // index 0 is ComDataPacket1. Each takes its group's start byte and length and listens on
        // ComPort1.
        for (int i = 0; i < 5; ++i) {
            const station::StationGroup kind = station::AllStationGroups[i];
            EXPECT_EQ(form.ComDataPackets[i]->objectName(), QStringLiteral("ComDataPacket%1").arg(i + 1));
            EXPECT_EQ(form.ComDataPackets[i]->StartString(), QByteArray(1, char(station::GroupStartByte(kind))));
            EXPECT_EQ(form.ComDataPackets[i]->Size(), station::GroupLength(kind));
            EXPECT_EQ(form.ComDataPackets[i]->ComPort(), form.ComPort1);
        }

        // A port and a speed chosen in the set-up dialog apply at once.
        bool shown = false;
        WhenModal([&] {
            // The set-up dialog is not a form member, so it is found as the active modal widget;
            // if it is not there, shown stays false.
            auto* setup = qobject_cast<platform::TComSetupFrm*>(QApplication::activeModalWidget());
            shown = setup != nullptr;
            if (!setup)
                return;
            // Text is typed into the editable combo boxes rather than chosen from their items.
            setup->PortBox()->setEditText(QStringLiteral("/dev/ttyUSB7"));
            setup->BaudBox()->setEditText(QStringLiteral("4800"));
            setup->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        form.COMPort2->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(form.ComPort1->Port(), QStringLiteral("/dev/ttyUSB7"));
        EXPECT_EQ(form.ComPort1->BaudRate(), 4800);
        form.close();
    }
    // Only the name is kept.
    platform::TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("COMPort"), QStringLiteral("Port"), QString()), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Server"), QStringLiteral("COMPort")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("COMPort")), QStringList{QStringLiteral("Port")});
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Server")), QStringList{QStringLiteral("Port")});
    TForm1 again(IniPath());
    EXPECT_EQ(again.ComPort1->Port(), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(again.ComPort1->BaudRate(), 9600);
}
