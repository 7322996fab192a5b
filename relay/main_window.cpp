/*
 * Ties the serial port, the five packet readers, the relay server and a ten-line status list
 * together. Each reader cuts one kind of group from the serial stream and hands it to
 * GroupArrived, which checks it through AcceptGroup, publishes every store to the server when it
 * is valid, and writes a checksum line. The server's answered requests arrive through
 * ShowRequestTimes and fill the lower five lines. FormCreate reads the server and COM port from
 * the ini file during construction, FormClose writes them back when the window closes, and
 * Terminated lets StartRelay's queued connection quit the application.
 */
#include "relay/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "platform/clock.h"
#include "platform/error_guard.h"
#include "platform/exception.h"
#include "platform/ini_file.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/packet_reader.h"
#include "platform/port_setup_dialog.h"
#include "platform/serial_port.h"
#include "relay/about_box.h"
#include "relay/server_setting_dialog.h"

namespace portello {

using station::StationGroup;

namespace {

constexpr int kStatusLines = 10;
constexpr int kLineHeight = 13;

// A TCP port the server can listen on and clients can find again after a restart.
void CheckServerPort(int port)
{
    // 0, negatives and anything above 65535 throw; for example 70000 gives "'70000' ist kein
    // gültiger Port".
    if (port < 1 || port > 65535)
        throw platform::Exception(QStringLiteral("'%1' ist kein gültiger Port").arg(port));
}

} // namespace

TForm1::TForm1(const QString& iniFileName, QWidget* parent)
    : QMainWindow(parent, Qt::Tool)
    , iniFileName_(iniFileName)
{
    setObjectName(QStringLiteral("Form1"));
    platform::SetMainWindow(this);
    setWindowTitle(QStringLiteral("c."));
    // Closing must not quit on its own; the program ends only through Terminated, from closeEvent
    // or Beenden1Click.
    setAttribute(Qt::WA_QuitOnClose, false);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QFont listFont = ListBox1->font();
    listFont.setPointSize(8);
    ListBox1->setFont(listFont);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setFixedSize(284, kStatusLines * kLineHeight + 2);
    // The ten empty items exist from the start, so SetLine can use item(line) directly for any
    // line from 0 to 9.
    for (int i = 0; i < kStatusLines; ++i) {
        auto* item = new QListWidgetItem(QString(), ListBox1);
        item->setSizeHint(QSize(0, kLineHeight));
    }
    setCentralWidget(ListBox1);

    Datei1 = menuBar()->addMenu(QStringLiteral("&Datei"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    Serverstarten1 = Datei1->addAction(QStringLiteral("Server &starten"));
    Serverstarten1->setObjectName(QStringLiteral("Serverstarten1"));
    Serverstarten1->setShortcut(QKeySequence(Qt::Key_F2));
    Serveranhalten1 = Datei1->addAction(QStringLiteral("Server anhalten"));
    Serveranhalten1->setObjectName(QStringLiteral("Serveranhalten1"));
    Serveranhalten1->setShortcut(QKeySequence(Qt::Key_F3));
    Beenden1 = Datei1->addAction(QStringLiteral("B&eenden"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));

    Einstellungen1 = menuBar()->addMenu(QStringLiteral("&Einstellungen"));
    Einstellungen1->setObjectName(QStringLiteral("Einstellungen1"));
    COMPort2 = Einstellungen1->addAction(QStringLiteral("COM-Port"));
    COMPort2->setObjectName(QStringLiteral("COMPort2"));
    Server1 = Einstellungen1->addAction(QStringLiteral("Server"));
    Server1->setObjectName(QStringLiteral("Server1"));

    ber1 = menuBar()->addAction(QStringLiteral("Über..."));
    ber1->setObjectName(QStringLiteral("ber1"));

    // Each menu handler runs inside platform::Guard, which is where an exception it throws goes,
    // for instance an invalid port from Server1Click.
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { platform::Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(Serverstarten1, &QAction::triggered, this, guarded(&TForm1::Serverstarten1Click));
    connect(Serveranhalten1, &QAction::triggered, this, guarded(&TForm1::Serveranhalten1Click));
    connect(Beenden1, &QAction::triggered, this, guarded(&TForm1::Beenden1Click));
    connect(COMPort2, &QAction::triggered, this, guarded(&TForm1::COMPort2Click));
    connect(Server1, &QAction::triggered, this, guarded(&TForm1::Server1Click));
    connect(ber1, &QAction::triggered, this, guarded(&TForm1::ber1Click));

    ComPort1 = new platform::TComPort(this);
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    ComPort1->SetDTR(false);
    ComPort1->SetRTS(false);
    // Errors on the line are not told; a device that went away is, once. The server stays open
    // and answers from the stores until "Server starten" opens the port again.
    connect(ComPort1, &platform::TComPort::Lost, this,
            platform::Unattended([](const QString& text) { throw platform::Exception(text); }));

    using PacketHandler = void (TForm1::*)(const QByteArray&);
    // Handler i, the length of reader i and, in FormCreate, its start byte all come from position
    // i of AllStationGroups, so this order must stay 8F, 9F, AF, BF, CF or payloads would be
    // checked as the wrong kind.
    const std::array<PacketHandler, 5> packetHandlers = {
        &TForm1::ComDataPacket1Packet, &TForm1::ComDataPacket2Packet, &TForm1::ComDataPacket3Packet,
        &TForm1::ComDataPacket4Packet, &TForm1::ComDataPacket5Packet};
    for (int i = 0; i < 5; ++i) {
        auto* packet = new platform::TComDataPacket(this);
        packet->setObjectName(QStringLiteral("ComDataPacket%1").arg(i + 1));
        packet->SetComPort(ComPort1);
        packet->SetSize(station::GroupLength(station::AllStationGroups[i]));
        const PacketHandler handler = packetHandlers[i];
        connect(packet, &platform::TComDataPacket::Packet, this,
                platform::Unattended([this, handler](const QByteArray& payload) { (this->*handler)(payload); }));
        ComDataPackets[i] = packet;
    }

    ServerSocket1 = new RelayServer(this);
    ServerSocket1->setObjectName(QStringLiteral("ServerSocket1"));
    // The server's events, and the boxes they raise, do not wait for anybody at the screen.
    connect(ServerSocket1, &RelayServer::RequestsAnswered, this,
            platform::Unattended([this](const RequestTimes& times) { ShowRequestTimes(times); }));
    // Listening again after a connection's end failed: the server is closed.
    connect(ServerSocket1, &RelayServer::ListenFailed, this,
            platform::Unattended([](const QString& text) { throw platform::Exception(text); }));

    // Runs after the readers exist, since it sets their start strings, and before serversetting is
    // made, which receives serverPort_ as read from the file; when reading fails, serverPort_
    // keeps its default of 6980.
    platform::Guard([this] { FormCreate(); });

    serversetting = new Tserversetting(serverPort_, this);
    aboutbox = new Taboutbox(this);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Centres the window on the primary screen's free area: with the free centre at (960, 540),
    // the frame centre at (150, 100) and pos (0, 0), the window moves to (810, 440).
    if (QScreen* desktop = QGuiApplication::primaryScreen())
        move(desktop->availableGeometry().center() - frameGeometry().center() + pos());
}

TForm1::~TForm1()
{
    // Stops the server's loop thread while the window's members are still in place.
    ServerSocket1->Close();
}

void TForm1::FormCreate()
{
    platform::TIniFile ini(iniFileName_);
    // Missing keys give port 6980 and "COM2".
    serverPort_ = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port"), 6980);
    ComPort1->SetPort(ini.ReadString(QStringLiteral("COMPort"), QStringLiteral("Port"), QStringLiteral("COM2")));
    for (int i = 0; i < 5; ++i)
        ComDataPackets[i]->SetStartString(QByteArray(1, char(station::GroupStartByte(station::AllStationGroups[i]))));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // After Beenden1Click has set terminating_, the settings are not written and nothing is closed
    // here; Terminated is emitted in both cases.
    if (!terminating_)
        FormClose();
    event->accept();
    emit Terminated();
}

void TForm1::FormClose()
{
    // A settings file that cannot be written is reported; the window closes all the same.
    platform::Guard([this] {
        platform::TIniFile ini(iniFileName_);
        ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("Port"), serverPort_);
        ini.WriteString(QStringLiteral("COMPort"), QStringLiteral("Port"), ComPort1->Port());
    });
    // A separate Guard, so that a settings write that fails still lets the port and the server be
    // closed.
    platform::Guard([this] {
        ComPort1->Close();
        CloseServer();
    });
}

void TForm1::Serverstarten1Click()
{
    // The server is opened first: when it throws (bad port, listen failure), the COM port is not
    // opened.
    OpenServer();
    if (!ComPort1->Connected())
        ComPort1->Open();
}

void TForm1::Serveranhalten1Click()
{
    CloseServer();
    ComPort1->Close();
}

void TForm1::Beenden1Click()
{
    // A close event that follows then skips FormClose.
    terminating_ = true;
    emit Terminated();
}

void TForm1::COMPort2Click()
{
    // Applies the choices to the port at once; a failure goes to the error box.
    platform::TComSetupFrm setup(ComPort1, this);
    setup.Execute();
}

void TForm1::Server1Click()
{
    if (serversetting->exec() != QDialog::Accepted)
        return;
    const bool wasOpen = ServerActive();
    // The server is closed before the new port is parsed; text that is not a number or not a valid
    // port throws here, leaving serverPort_ at its old value and the server closed until it is
    // started again.
    CloseServer();
    const int port = platform::StrToInt(serversetting->Edit1->text());
    CheckServerPort(port);
    serverPort_ = port;
    if (wasOpen)
        OpenServer();
}

void TForm1::ber1Click()
{
    aboutbox->exec();
}

void TForm1::ComDataPacket1Packet(const QByteArray& payload)
{
    GroupArrived(StationGroup::G8F, payload);
}

void TForm1::ComDataPacket2Packet(const QByteArray& payload)
{
    GroupArrived(StationGroup::G9F, payload);
}

void TForm1::ComDataPacket3Packet(const QByteArray& payload)
{
    GroupArrived(StationGroup::GAF, payload);
}

void TForm1::ComDataPacket4Packet(const QByteArray& payload)
{
    GroupArrived(StationGroup::GBF, payload);
}

void TForm1::ComDataPacket5Packet(const QByteArray& payload)
{
    GroupArrived(StationGroup::GCF, payload);
}

void TForm1::GroupArrived(StationGroup kind, const QByteArray& payload)
{
    // A failed check leaves the stores as they were and publishes nothing; a valid one publishes
    // all five stores, not only the changed one.
    const bool ok = AcceptGroup(lastGroupPayload_, kind, payload);
    if (ok)
        ServerSocket1->Publish(lastGroupPayload_);
    SetLine(ChecksumLine(kind), ChecksumStatusText(kind, ok, platform::Now()));
}

bool TForm1::ServerActive() const
{
    return ServerSocket1->IsListening();
}

int TForm1::ClientCount() const
{
    return ServerSocket1->ClientCount();
}

bool TForm1::RestartPending() const
{
    return ServerSocket1->RestartPending();
}

void TForm1::OpenServer()
{
    // Opening an open server does nothing; the port is checked only when it is actually opened.
    if (ServerSocket1->IsListening())
        return;
    CheckServerPort(serverPort_);
    ServerSocket1->Open(serverPort_);
}

void TForm1::CloseServer()
{
    ServerSocket1->Close();
}

// The request lines show the last answered request of each kind; they are written a few times
// a second at most.
void TForm1::ShowRequestTimes(const RequestTimes& times)
{
    for (size_t i = 0; i < times.size(); ++i) {
        // Invalid times (no request of that kind answered yet) and times already shown are
        // skipped, so only changed lines are rewritten; position i of RequestTimes is taken as
        // AllStationGroups[i].
        if (!times[i].isValid() || times[i] == shownRequests_[i])
            continue;
        shownRequests_[i] = times[i];
        const StationGroup kind = station::AllStationGroups[i];
        SetLine(RequestLine(kind), RequestStatusText(kind, times[i].toLocalTime()));
    }
}

void TForm1::SetLine(int line, const QString& text)
{
    // line must be 0 to 9, the items made in the constructor.
    ListBox1->item(line)->setText(text);
}

} // namespace portello
