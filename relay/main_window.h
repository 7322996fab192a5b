#pragma once

#include <QMainWindow>
#include <QString>

#include <array>

#include "relay/relay_protocol.h"
#include "relay/relay_server.h"

class QAction;
class QListWidget;
class QMenu;

namespace platform {
class TComPort;
class TComDataPacket;
}

namespace portello {

class Tserversetting;
class Taboutbox;

// The relay's main window: serial input, the five stores, the TCP server and the status list.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // iniFileName: the settings file, read here and written when the window is closed.
    explicit TForm1(const QString& iniFileName, QWidget* parent = nullptr);
    ~TForm1() override;

    // Menu handlers.
    void Serverstarten1Click();
    void Serveranhalten1Click();
    void Beenden1Click();
    void COMPort2Click();
    void Server1Click();
    void ber1Click();

    // Serial packet handlers, one per group kind (8F, 9F, AF, BF, CF).
    void ComDataPacket1Packet(const QByteArray& payload);
    void ComDataPacket2Packet(const QByteArray& payload);
    void ComDataPacket3Packet(const QByteArray& payload);
    void ComDataPacket4Packet(const QByteArray& payload);
    void ComDataPacket5Packet(const QByteArray& payload);

    int ServerPort() const { return serverPort_; }
    bool ServerActive() const;
    const GroupStores& LastGroupPayload() const { return lastGroupPayload_; }
    QString IniFileName() const { return iniFileName_; }
    // Open client connections, and whether a restart of the server is under way.
    int ClientCount() const;
    bool RestartPending() const;

    platform::TComPort* ComPort1;
    std::array<platform::TComDataPacket*, 5> ComDataPackets{};
    // The TCP side; its client connections are served on a thread of its own.
    RelayServer* ServerSocket1;
    QListWidget* ListBox1;

    QMenu* Datei1;
    QAction* Serverstarten1;
    QAction* Serveranhalten1;
    QAction* Beenden1;
    QMenu* Einstellungen1;
    QAction* COMPort2;
    QAction* Server1;
    QAction* ber1;

    Tserversetting* serversetting = nullptr;
    Taboutbox* aboutbox = nullptr;

signals:
    // The program is to end now (after FormClose, or at once by "B&eenden").
    void Terminated();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void GroupArrived(station::StationGroup kind, const QByteArray& payload);
    void OpenServer();
    void CloseServer();
    void ShowRequestTimes(const RequestTimes& times);
    void SetLine(int line, const QString& text);

    QString iniFileName_;
    int serverPort_ = 6980;
    GroupStores lastGroupPayload_;
    RequestTimes shownRequests_;
    bool terminating_ = false;
};

} // namespace portello
