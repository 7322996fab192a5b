#pragma once

#include "client/client_socket.h"
#include "client/controls.h"
#include "client/font_dialog.h"
#include "client/pictures.h"
#include "platform/timer.h"
#include "reports/asynop_bulletin.h"
#include "station/groups.h"

#include <QColorDialog>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>

#include <array>
#include <functional>

namespace platform {
class TComPort;
class TComDataPacket;
}
namespace station {
struct StationData;
}

namespace ventolux {

struct ProgramSettings;

// The main window. Every component is a child object whose objectName is its name.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // On the program's one station record and settings.
    explicit TForm1(QWidget* parent = nullptr);
    TForm1(station::StationData& data, ProgramSettings& settings, QWidget* parent = nullptr);
    ~TForm1() override;

    // The station record the decoders write and the settings in use.
    station::StationData& Data;
    ProgramSettings& Settings;

    // ---- Band area --------------------------------------------------------------------------
    TPanel* CoolBar1;
    QToolBar* ToolBar1;        // band 1
    TToolButton* ToolButton1;  // "Aktiv", runs C1Click
    TComLed* ComLed2;          // receive indicator
    QFrame* Panel1;            // band 2 "Letzte Abfrage"
    QLabel* Label1;            // station time
    QLabel* Label2;            // station date
    QLabel* Label6;            // station time alarm
    QToolBar* ToolBar2;        // band 3 "Batterie:"
    TShape* Shape1;            // battery
    QLabel* Label80;           // power supply
    QToolBar* ToolBar3;        // band 4 "Display:"
    QLabel* Label83;           // display section

    // ---- Columns ----------------------------------------------------------------------------
    TPanel* Panel2;
    TPanel* PanelLinks;
    TPanel* PanelMitte;
    TPanel* PanelRechts;
    TPanel* PanelRechts2;

    // ---- Value boxes, their labels (hidden ones hold alarm texts), bars and pictures ------
    QGroupBox* GroupBox3;  // Luftfeuchtigkeit aussen
    QLabel *Label5, *Label14, *Label15, *Label18, *Label19, *Label16, *Label17;
    QFrame* panFeuchtOut;
    QProgressBar* ProgressBar2;
    QLabel *Label20, *Label3, *Label21;

    QGroupBox* GroupBox2;  // Luftfeuchtigkeit innen
    QLabel *Label8, *Label9, *Label10, *Label7, *Label13, *Label11, *Label12;
    QFrame* panFeuchtIn;
    QProgressBar* ProgressBar1;
    QLabel *Label59, *Label54, *Label36;

    QGroupBox* GroupBox6;  // Barometer
    QLabel *Label37, *Label38, *Label39, *Label40, *Label41;
    QFrame* PanelTrend;
    TImage* Image2;  // forecast picture
    TImage* Image1;  // trend picture

    QGroupBox* GroupBox5;  // Temperatur aussen
    QLabel *Label29, *Label30, *Label31, *Label34, *Label35, *Label32, *Label33;
    QFrame* PanAussenTemp;
    QProgressBar* ProgressBar3;
    QLabel *Label65, *Label4, *Label63;

    QGroupBox* GroupBox4;  // Temperatur innen
    QLabel *Label22, *Label23, *Label24, *Label27, *Label28, *Label25, *Label26;
    QFrame* panTempInnen;
    QProgressBar* ProgressBar4;
    QLabel *Label62, *Label61, *Label60;

    QGroupBox* GroupBox9;  // Regen
    QLabel *Label55, *Label56, *Label57, *Label58, *Label79, *Label64;

    QGroupBox* GroupBox8;  // Taupunkt aussen
    QLabel *Label46, *Label49, *Label50, *Label52, *Label53, *Label51;

    QGroupBox* GroupBox7;  // Taupunkt innen
    QLabel *Label42, *Label43, *Label44, *Label47, *Label48, *Label45;

    QGroupBox* GroupBox11;  // Windchill
    QLabel *Label72, *Label73, *Label74, *Label75;

    QGroupBox* GroupBox10;  // Winde
    QLabel *Label66, *Label67, *Label68, *Label71, *Label78, *Label69;
    QFrame* panWind;
    QProgressBar* ProgressBar5;
    QLabel *Label76, *Label77, *Label70;

    // ---- Status bar -------------------------------------------------------------------------
    TStatusBar* StatusBar1;

    // ---- Main menu --------------------------------------------------------------------------
    QMenuBar* MainMenu1;
    QAction* D1;
    QAction *C1, *N1, *JETZTerstellen1, *JETZTReaderstellen1, *JETZTLogupdaten1,
        *JETZTAPRSerstellen1, *JETZTASYNOPerstellen1, *NeueDatei, *ZeileAnh, *Dateieende, *N2,
        *Drucken1, *N3, *Beenden1;
    QAction* Einstellungen1;
    QAction *Allgemein1, *APRS1, *WinGT1, *Log1, *Mailbox1, *COMPort2, *Locator1, *ASYNOP1,
        *ClientServer1;
    QAction* Ansicht1;
    QAction *Alarme1, *Windrose1, *Explorer1, *Sonne1, *Mond1, *Thermometer1, *Quecksilber1,
        *Digital1, *N4, *Debug1, *ShowComportInput1, *DumpCOMDatatofile1,
        *DumpComportInputtoFile1, *ShowAllWeatherChkSums1, *N5xWind1;
    QAction* About1;
    QAction *ReadMe1, *About2;

    // ---- Popup menu of the window and the value boxes ---------------------------------------
    QMenu* PopupMenu1;
    QAction *Zeichen1, *Farben2, *qsthermo;

    // ---- Non-visual components --------------------------------------------------------------
    platform::TComPort* ComPort1;  // 9600 8N1, no flow control, DTR on, RTS off
    platform::TComDataPacket* Packet8F;
    platform::TComDataPacket* Packet9F;
    platform::TComDataPacket* PacketAF;
    platform::TComDataPacket* PacketBF;
    platform::TComDataPacket* PacketCF;
    TClientSocket* ClientSocket1;
    platform::TTimer* tmrSekunden;   // 1000 ms, while active
    platform::TTimer* minutencount;  // 60000 ms, while active
    platform::TTimer* logtimer;      // 600000 ms until the settings give LogInterval
    QColorDialog* ColorDialog1;
    TFontDialog* FontDialog1;
    TImageList* PicTrend;       // 5 x 32x24
    TImageList* PicVorhersage;  // 9 x 55x44
    TImageList* PicNorm;        // red dot
    TImageList* PicHover;       // green dot

    // ---- State of the main window's unit ----------------------------------------------------
    QString ProgramFolder;                  // folder of the executable, with trailing "/"
    QString StartFolder;                    // when set, FormCreate takes it as ProgramFolder
    QString RolloverTime;                   // "hhnn" of the program start
    std::array<bool, 5> GroupReceived{};    // 8F, 9F, AF, BF, CF
    bool FirstDataSetPending = false;
    QString NextReadTime;                   // "hh:nn"
    QString NextImportTime;                 // "hh:nn"
    QString PreviousReadFileName;           // the Read file written last, "" at start
    quint8 SecondsCounter = 0;
    QDateTime ActivationTime;
    quint16 LogCountdown = 0;
    quint16 AprsCountdown = 0;
    quint16 RainRolloverBase = 0;
    bool RainGroupDecoded = false;          // a rain group has been decoded in this run
    quint16 RainSinceRollover = 0;
    std::array<quint8, 5> MinuteGustRing{};  // oldest first

    // ---- Value boxes by number (2 .. 11); null for any other number -------------------------
    QGroupBox* ValueBox(int number) const;
    const std::array<QGroupBox*, 10>& ValueBoxes() const { return valueBoxes_; }
    // Colour of a box: its background, that of its labels and of its scale panel.
    void SetBoxColor(QGroupBox* box, const QColor& color);
    QColor BoxColor(const QGroupBox* box) const;
    // Font of a box: its labels follow, the scale labels keep theirs.
    void SetBoxFont(QGroupBox* box, const QFont& font);
    QFont BoxFont(const QGroupBox* box) const;
    void SetBoxFontColor(QGroupBox* box, const QColor& color);
    QColor BoxFontColor(const QGroupBox* box) const;

    // ---- Popup ------------------------------------------------------------------------------
    // The component the popup was opened for: a value box or the window itself.
    QObject* PopupComponent() const { return popupComponent_; }
    // Opens PopupMenu1 for what lies at `clicked` (a value box if `clicked` is inside one).
    void PopupFor(QWidget* clicked, const QPoint& globalPos);

    // Connects a menu item to its command, which runs inside the error guard. (The menu's
    // checkable items never toggle their own mark: only their commands change it.)
    void OnClick(QAction* item, std::function<void()> command);

    // ---- Event handlers ---------------------------------------------------------------------
    void FormCreate();
    void FormResize();
    void FormClose();
    void Farben2Click();
    void Zeichen1Click();

    // Activation and shut-down.
    void C1Click();
    void FirstCompleteDataSet();

    // Settings dialogs of the report files.
    void WinGT1Click();
    void Allgemein1Click();
    void Log1Click();
    void APRS1Click();

    // Weather log and APRS file, by timer and by command.
    void logtimerTimer();
    void JETZTLogupdaten1Click();
    void JETZTAPRSerstellen1Click();
    void WriteAprsFileNow();
    void Beenden1Click();

    // Timers and status bar.
    void tmrSekundenTimer();
    void minutencountTimer();
    // Caption and status panels 1 to 5 from the current state.
    void Titelleiste();

    // Commands of the "&Datei" and "Hilfe" menus.
    void JETZTerstellen1Click();
    void JETZTReaderstellen1Click();
    void Drucken1Click();
    void ReadMe1Click();

    // Serial reception: one handler per group kind, with the group without its start byte.
    void Packet8FPacket(const QByteArray& payload);
    void Packet9FPacket(const QByteArray& payload);
    void PacketAFPacket(const QByteArray& payload);
    void PacketBFPacket(const QByteArray& payload);
    void PacketCFPacket(const QByteArray& payload);
    void ComPort1Error();
    void COMPort2Click();
    void ShowAllWeatherChkSums1Click();
    void ShowComportInput1Click();
    void DumpCOMDatatofile1Click();

    // ASYNOP bulletin: the three building commands, the settings dialog and status panel 0.
    AsynopTickState AsynopState;  // the synoptic hour the scheduler handled last
    void NeueDateiClick();
    void ZeileAnhClick();
    void DateieendeClick();
    void ASYNOP1Click();
    void ShowAsynopStatus();
    // Relay client.
    // Request step of the 1-second timer: while the relay connection is up, the start bytes
    // that SecondsCounter selects, each in a send of its own.
    void RelayRequestStep();
    // Read event of ClientSocket1: decodes an answer whose group is whole and correct, then
    // refills the window.
    void ClientSocket1Read(TClientSocket* Socket);
    // "Client/Server...": the dialog, and on OK port, address, serial port and socket.
    void ClientServer1Click();

signals:
    // The window has closed (after FormClose): the program ends.
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateSerial();
    void CreateBandArea();
    void CreateColumns();
    void CreateValueBoxes();
    void CreateMenu();
    void CreateNonVisual();
    // The window's font: the application's sans font at 8 pt.
    static QFont WindowFont();

    // Checks one group, marks it in the checksum grid and decodes it.
    void GroupPacket(station::StationGroup kind, const QByteArray& payload);
    // After a group of either input has been decoded: the run's first rain total is the
    // base of the day's rain.
    void GroupDecoded(station::StationGroup kind);
    // Closes the port, tells the user and switches the program wholly off.
    void PortFailure();

    // The value box the popup was opened for, by its name; null outside the boxes.
    QGroupBox* PopupBox() const;

    std::array<QGroupBox*, 10> valueBoxes_{};
    QColor chosenColor_ = Qt::black;
    TPanel* clientArea_ = nullptr;
    QObject* popupComponent_ = nullptr;
    bool shownOnce_ = false;

    // The minute (date and "hh:nn") in which each schedule last began a write.
    QString readScheduleMinute_;
    QString importScheduleMinute_;
};

} // namespace ventolux
