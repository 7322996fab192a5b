/*
 * Main window of the station client: it builds its timers, relay socket, dialogs, image lists,
 * serial port, five packet readers, layout, menu and status bar, and runs the activation and
 * reception cycle. Construction creates the objects; FormCreate must follow before the window is
 * shown, because it sets the readers' start bytes, the program folder, the schedule and the loaded
 * settings. Each reader's packet goes through GroupPacket, which checks the checksum, decodes into
 * the shared StationData and refills the display. GroupReceived and FirstDataSetPending link
 * reception to C1Click, so the first complete set after an activation starts the automatic
 * reports. The context menu records its target, which the colour and font commands use.
 */
#include "client/main_window.h"

#include "client/alarm_list.h"
#include "client/chksums.h"
#include "client/debug_comport_input.h"
#include "client/main_window_fill.h"
#include "client/settings_file.h"
#include "client/string_grid.h"
#include "client/view_commands.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/clock.h"
#include "platform/error_guard.h"
#include "platform/ini_file.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/packet_reader.h"
#include "platform/port_setup_dialog.h"
#include "platform/rounding.h"
#include "platform/serial_port.h"
#include "reports/algprop_dialog.h"
#include "reports/mailprop_dialog.h"
#include "reports/aprs_file.h"
#include "reports/aprsprop_dialog.h"
#include "reports/logprop_dialog.h"
#include "reports/weather_log.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/report_file.h"
#include "reports/schedule.h"
#include "reports/wingt_dialog.h"
#include "station/decoders.h"
#include "station/station_data.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ventolux {

// Delegates to the full constructor with the program-wide station data and settings.
TForm1::TForm1(QWidget* parent) : TForm1(station::TheStationData(), TheProgramSettings(), parent)
{
}

TForm1::TForm1(station::StationData& data, ProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent), Data(data), Settings(settings)
{
    setObjectName(QStringLiteral("Form1"));
    platform::SetMainWindow(this);
    setWindowTitle(QStringLiteral("Ventolux - Inactive"));
    setFont(WindowFont());
    resize(800, 600);

    // The socket's Reconnect lambda reads C1 only when it is called, so C1 can be created later in
    // CreateMenu.
    CreateNonVisual();
    CreateSerial();
    clientArea_ = new TPanel(QStringLiteral("ClientArea"), this);
    setCentralWidget(clientArea_);
    CreateBandArea();
    CreateColumns();
    CreateValueBoxes();
    CreateMenu();

    StatusBar1 = new TStatusBar(QStringLiteral("StatusBar1"), {100, 100, 100, 100, 100, 50}, this);
    StatusBar1->setFixedHeight(19);
    setStatusBar(StatusBar1);
    const QStringList texts = {QStringLiteral("ASYNOP:"), QStringLiteral("Import: 123min"),
                               QStringLiteral("Read: 123min"), QStringLiteral("Wetterlog: 123min"),
                               QStringLiteral("APRS: 1min"), QStringLiteral("Laufzeit: 12:34")};
    for (int i = 0; i < texts.size(); ++i)
        StatusBar1->SetPanelText(i, texts[i]);
}

TForm1::~TForm1() = default;

void TForm1::CreateNonVisual()
{
    ClientSocket1 = new TClientSocket(QStringLiteral("ClientSocket1"), this);
    ClientSocket1->OnRead = [this](TClientSocket* socket) { ClientSocket1Read(socket); };
    // While "Aktiv" is on, a relay connection that ends is taken up again.
    ClientSocket1->Reconnect = [this] { return C1->isChecked(); };

    tmrSekunden = new platform::TTimer(this);
    tmrSekunden->setObjectName(QStringLiteral("tmrSekunden"));
    // Both count timers start off and C1Click switches them. The log timer runs from the start at
    // 600000 ms, which C1Click turns into a LogCountdown of 10 minutes.
    tmrSekunden->SetEnabled(false);
    tmrSekunden->SetInterval(1000);
    minutencount = new platform::TTimer(this);
    minutencount->setObjectName(QStringLiteral("minutencount"));
    minutencount->SetEnabled(false);
    minutencount->SetInterval(60000);
    logtimer = new platform::TTimer(this);
    logtimer->setObjectName(QStringLiteral("logtimer"));
    logtimer->SetInterval(600000);
    logtimer->SetEnabled(true);
    // A writer's box does not hold up the rest of the tick nor the next ticks.
    connect(logtimer, &platform::TTimer::Timer, this, platform::Unattended([this] { logtimerTimer(); }));
    connect(tmrSekunden, &platform::TTimer::Timer, this, platform::Unattended([this] { tmrSekundenTimer(); }));
    connect(minutencount, &platform::TTimer::Timer, this, platform::Unattended([this] { minutencountTimer(); }));

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
    ColorDialog1->setCurrentColor(Qt::black);
    FontDialog1 = new TFontDialog(QStringLiteral("FontDialog1"), this);
    FontDialog1->SetFont(WindowFont());
    FontDialog1->SetColor(QApplication::palette().color(QPalette::WindowText));

    PicTrend = new TImageList(QStringLiteral("PicTrend"), 32, 24, this);
    FillPicTrend(*PicTrend);
    PicVorhersage = new TImageList(QStringLiteral("PicVorhersage"), 55, 44, this);
    FillPicVorhersage(*PicVorhersage);
    PicNorm = new TImageList(QStringLiteral("PicNorm"), 16, 16, this);
    FillDot(*PicNorm, QColor(255, 0, 0));
    PicHover = new TImageList(QStringLiteral("PicHover"), 16, 16, this);
    FillDot(*PicHover, QColor(0, 200, 0));
}

void TForm1::CreateSerial()
{
    ComPort1 = new platform::TComPort(this);
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    ComPort1->SetPort(QStringLiteral("COM3"));
    ComPort1->SetBaudRate(9600);
    ComPort1->SetDataBits(QSerialPort::Data8);
    ComPort1->SetParity(QSerialPort::NoParity);
    ComPort1->SetStopBits(QSerialPort::OneStop);
    ComPort1->SetFlowControl(QSerialPort::NoFlowControl);
    ComPort1->SetDTR(true);
    ComPort1->SetRTS(false);
    // The port's events and their boxes run on while nobody is at the screen.
    connect(ComPort1, &platform::TComPort::Error, this, platform::Unattended([this] { ComPort1Error(); }));

    // Binds each reader member to its object name, station group and handler, so the loop below
    // builds all five the same way.
    struct Reader {
        platform::TComDataPacket** reader;
        const char* name;
        station::StationGroup kind;
        void (TForm1::*handler)(const QByteArray&);
    };
    const Reader readers[] = {
        {&Packet8F, "Packet8F", station::StationGroup::G8F, &TForm1::Packet8FPacket},
        {&Packet9F, "Packet9F", station::StationGroup::G9F, &TForm1::Packet9FPacket},
        {&PacketAF, "PacketAF", station::StationGroup::GAF, &TForm1::PacketAFPacket},
        {&PacketBF, "PacketBF", station::StationGroup::GBF, &TForm1::PacketBFPacket},
        {&PacketCF, "PacketCF", station::StationGroup::GCF, &TForm1::PacketCFPacket},
    };
    // The start strings follow in FormCreate.
    for (const Reader& r : readers) {
        auto* reader = new platform::TComDataPacket(this);
        reader->setObjectName(QString::fromLatin1(r.name));
        reader->SetSize(station::GroupLength(r.kind));
        reader->SetMaxBufferSize(1024);
        reader->SetComPort(ComPort1);
        connect(reader, &platform::TComDataPacket::Packet, this,
                platform::Unattended([this, handler = r.handler](const QByteArray& payload) { (this->*handler)(payload); }));
        *r.reader = reader;
    }
}


void TForm1::OnClick(QAction* item, std::function<void()> command)
{
    // Every menu command added here runs through platform::Guard.
    connect(item, &QAction::triggered, this, [command = std::move(command)] { platform::Guard(command); });
}

QGroupBox* TForm1::ValueBox(int number) const
{
    // The box is found by object name, e.g. 5 finds "GroupBox5"; nullptr when no value box has
    // that name.
    const QString name = QStringLiteral("GroupBox%1").arg(number);
    for (QGroupBox* box : valueBoxes_)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

void TForm1::SetBoxColor(QGroupBox* box, const QColor& color)
{
    // Background and text colour live in the Window and WindowText palette roles, which BoxColor
    // and BoxFontColor read back. That is how Zeichen1Click starts the font dialog from the box's
    // current values.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, color);
    box->setPalette(palette);
}

QColor TForm1::BoxColor(const QGroupBox* box) const
{
    return box->palette().color(QPalette::Window);
}

void TForm1::SetBoxFont(QGroupBox* box, const QFont& font)
{
    box->setFont(font);
}

QFont TForm1::BoxFont(const QGroupBox* box) const
{
    return box->font();
}

void TForm1::SetBoxFontColor(QGroupBox* box, const QColor& color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, color);
    box->setPalette(palette);
}

QColor TForm1::BoxFontColor(const QGroupBox* box) const
{
    return box->palette().color(QPalette::WindowText);
}

void TForm1::PopupFor(QWidget* clicked, const QPoint& globalPos)
{
    popupComponent_ = this;
    // Walks from the clicked widget up through its parents to the window, so a click on a label
    // inside GroupBox5 targets GroupBox5. With no value box on the way, the window itself is the
    // target.
    for (QWidget* w = clicked; w && w != this; w = w->parentWidget())
        if (std::find(valueBoxes_.begin(), valueBoxes_.end(), w) != valueBoxes_.end()) {
            popupComponent_ = w;
            break;
        }
    PopupMenu1->popup(globalPos);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* clicked = childAt(event->pos());
    // childAt gives null for a click on the window's own surface.
    PopupFor(clicked ? clicked : this, event->globalPos());
    event->accept();
}

void TForm1::FormResize()
{
    // The left and middle thirds are truncated and the right third is rounded: for a client height
    // of 500, 500 / 3 gives 166, while Round(166.67) gives 167. GroupBox10 copies GroupBox9's
    // height after that box is sized.
    const int left = PanelLinks->ClientHeight() / 3;
    SetControlHeight(GroupBox3, left);
    SetControlHeight(GroupBox6, left);
    const int middle = PanelMitte->ClientHeight() / 3;
    SetControlHeight(GroupBox5, middle);
    SetControlHeight(GroupBox9, middle);
    const int right = int(platform::Round(PanelRechts2->ClientHeight() / 3.0));
    SetControlHeight(GroupBox8, right);
    SetControlHeight(GroupBox11, right);
    SetControlHeight(GroupBox10, GroupBox9->height());
    const int side = width() / 3;
    SetControlWidth(PanelLinks, side);
    SetControlWidth(PanelRechts, side);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The client area has its new size already (also while hidden); place its columns.
    clientArea_->Realign();
    platform::Guard([this] { FormResize(); });
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing centres the window on its screen; later showings keep its position.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The close is always accepted, and Closed then quits the application through the connection
    // made in main.
    platform::Guard([this] { FormClose(); });
    event->accept();
    emit Closed();
}

void TForm1::Farben2Click()
{
    // chosenColor_ outlasts each call and is the dialog's starting colour. Cancel changes nothing,
    // and the colour is applied only when the menu was opened on a value box.
    ColorDialog1->setCurrentColor(chosenColor_);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    chosenColor_ = ColorDialog1->selectedColor();
    if (QGroupBox* box = PopupBox())
        SetBoxColor(box, chosenColor_);
}

void TForm1::Zeichen1Click()
{
    // Without a value box the dialog still opens, but its result is not applied anywhere.
    QGroupBox* box = PopupBox();
    if (box) {
        FontDialog1->SetFont(BoxFont(box));
        FontDialog1->SetColor(BoxFontColor(box));
    }
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    if (box) {
        SetBoxFont(box, FontDialog1->Font());
        SetBoxFontColor(box, FontDialog1->Color());
    }
}

QGroupBox* TForm1::PopupBox() const
{
    if (!popupComponent_)
        return nullptr;
    // Maps the recorded target back to a value box by object name; null when the menu was opened
    // on the window itself.
    const QString name = popupComponent_->objectName();
    for (QGroupBox* box : valueBoxes_)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

// ---- Start, activation, shut-down ---------------------------------------------------------

void TForm1::FormCreate()
{
    // The folder always ends with '/': "C:/ventolux" becomes "C:/ventolux/".
    ProgramFolder = StartFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : StartFolder;
    if (!ProgramFolder.endsWith(QLatin1Char('/')))
        ProgramFolder += QLatin1Char('/');
    // The "hhnn" text of the current time, e.g. "0715".
    RolloverTime = platform::FormatDateTime(QStringLiteral("hhnn"), platform::Now());
    FirstDataSetPending = true;
    GroupReceived.fill(false);
    // Each start byte matches the group its reader was built for.
    Packet8F->SetStartString(QByteArray(1, char(0x8F)));
    Packet9F->SetStartString(QByteArray(1, char(0x9F)));
    PacketAF->SetStartString(QByteArray(1, char(0xAF)));
    PacketBF->SetStartString(QByteArray(1, char(0xBF)));
    PacketCF->SetStartString(QByteArray(1, char(0xCF)));
    {
        // The ini object lives only for the two schedule reads.
        const platform::TIniFile ini(SettingsFileName(ProgramFolder));
        // A schedule entry edited by hand into no time is reported and the start goes on:
        // without the load, the close would write the defaults over every setting.
        platform::Guard([&] { NextReadTime = NextScheduleTime(ini, QStringLiteral("Read")); });
        platform::Guard([&] { NextImportTime = NextScheduleTime(ini, QStringLiteral("Import")); });
    }
    LoadSettings(*this); // may click C1; a failed activation is shown by its guard
    ShowAsynopStatus();
    raise();
    activateWindow();
}

void TForm1::C1Click()
{
    // Each switch flips its own current state, so the menu check, timers and tool button stay in
    // step only because PortFailure switches all of them off together.
    C1->setChecked(!C1->isChecked());
    tmrSekunden->SetEnabled(!tmrSekunden->Enabled());
    minutencount->SetEnabled(!minutencount->Enabled());
    ToolButton1->SetDown(!ToolButton1->Down());
    // 59 seconds are already counted, so the first full minute is reached one timer tick after
    // activation.
    SecondsCounter = 59;
    if (C1->isChecked()) {
        ActivationTime = platform::Now();
        FirstDataSetPending = true;
        if (Settings.ClientActive)
            ClientSocket1->Open();
        else
            ComPort1->Open();
        // The log countdown is the log timer's interval in whole minutes: 600000 / 60000 = 10.
        LogCountdown = quint16(logtimer->Interval() / 60000u);
        AprsCountdown = Settings.APRSIntervall;
        // GroupReceived is cleared only in FormCreate, so after a second activation, with all
        // groups received before, the reports start at once.
        FirstCompleteDataSet();
    } else {
        if (ComPort1->Connected())
            ComPort1->Close();
        ClientSocket1->Close();
    }
    Titelleiste();
}

void TForm1::FirstCompleteDataSet()
{
    // Every group must have come in with a correct checksum, and the pending flag keeps this to
    // once per activation.
    for (bool received : GroupReceived)
        if (!received)
            return;
    if (!FirstDataSetPending)
        return;
    FirstDataSetPending = false;
    // Rain since the rollover is counted from this total.
    RainRolloverBase = Data.Rain.Total;
    const ProfileTable& profiles = TheProfileTable();
    // Automatic import writes one report for each profile from 1 to ProfileCount that has WieWinGT
    // set; automatic reading writes profile 1.
    if (Settings.autoImport)
        for (int k = 1; k <= profiles.ProfileCount; ++k)
            if (profiles.Profile(k).WieWinGT)
                WriteReportFile(quint8(k), Data, Settings, profiles, PreviousReadFileName);
    if (Settings.autoRead)
        WriteReportFile(1, Data, Settings, profiles, PreviousReadFileName);
    if (Settings.autoLog)
        AppendWeatherLog(Data, Settings);
    if (Settings.autoAPRS)
        WriteAprsFileNow();
}

void TForm1::Log1Click()
{
    if (logprop)
        RunLogDialog(*logprop);
}

void TForm1::APRS1Click()
{
    if (aprsprop)
        RunAprsDialog(*aprsprop);
}

void TForm1::WriteAprsFileNow()
{
    WriteAprsFile(Data, Settings, MinuteGustRing, RainSinceRollover);
}

void TForm1::WinGT1Click()
{
    if (wingtprop)
        RunWinGTDialog(*wingtprop, NextReadTime, NextImportTime);
}

void TForm1::Allgemein1Click()
{
    if (Algprop)
        RunAlgpropDialog(*Algprop);
}

void TForm1::FormClose()
{
    // The settings are saved before any connection closes.
    SaveSettings(*this);
    ComPort1->Close();
    // The relay answers the goodbye and ends the connection; it is not taken up again.
    if (ClientSocket1->Active()) {
        ClientSocket1->SendBuf(QByteArrayLiteral("-Disconnect"));
        ClientSocket1->StopRetrying();
    } else {
        ClientSocket1->Close();
    }
}

void TForm1::Beenden1Click()
{
    close();
}

// ---- Serial reception --------------------------------------------------------------------

void TForm1::GroupPacket(station::StationGroup kind, const QByteArray& payload)
{
    // The grid row is the group's enum value + 1, and GroupReceived is indexed by the enum value
    // itself. A group with a bad checksum is only shown as "Error!": it is neither decoded nor
    // marked received.
    const int row = int(kind) + 1;
    const bool ok = station::PayloadChecksumOk(kind, payload);
    if (chksums)
        chksums->StringGrid1->SetCells(1, row, ok ? QStringLiteral("OK!") : QStringLiteral("Error!"));
    if (!ok)
        return;
    GroupReceived[size_t(row - 1)] = true;
    station::DecodeGroup(kind, payload, Data);
    GroupDecoded(kind);
    FillMainWindow(*this, Data);
}

void TForm1::GroupDecoded(station::StationGroup kind)
{
    // Only the first decoded GBF group sets the rain base here; RainGroupDecoded is not reset
    // anywhere in this window.
    if (kind != station::StationGroup::GBF || RainGroupDecoded)
        return;
    RainGroupDecoded = true;
    RainRolloverBase = Data.Rain.Total;
}

void TForm1::Packet8FPacket(const QByteArray& payload)
{
    GroupPacket(station::StationGroup::G8F, payload);
}

void TForm1::Packet9FPacket(const QByteArray& payload)
{
    GroupPacket(station::StationGroup::G9F, payload);
}

void TForm1::PacketAFPacket(const QByteArray& payload)
{
    GroupPacket(station::StationGroup::GAF, payload);
}

void TForm1::PacketBFPacket(const QByteArray& payload)
{
    GroupPacket(station::StationGroup::GBF, payload);
}

void TForm1::PacketCFPacket(const QByteArray& payload)
{
    GroupPacket(station::StationGroup::GCF, payload);
}

void TForm1::PortFailure()
{
    // Switches the activation off directly, without C1Click, so no state is toggled a second time
    // and no socket is closed. The message box's answer is not used.
    if (ComPort1->Connected())
        ComPort1->Close();
    platform::MessageBox(ComPort1->Port() + QStringLiteral(" kann nich geöffnet werden."),
                         QStringLiteral("Comport belegt"), platform::Buttons::OKCancel,
                         platform::Icon::None);
    C1->setChecked(false);
    ToolButton1->SetDown(false);
    tmrSekunden->SetEnabled(false);
    minutencount->SetEnabled(false);
    Titelleiste();
}

void TForm1::ComPort1Error()
{
    PortFailure();
}

void TForm1::COMPort2Click()
{
    platform::TComSetupFrm dialog(ComPort1, this);
    dialog.setObjectName(QStringLiteral("ComSetupFrm"));
    // An exception from the port setup is handled as a port that cannot be opened.
    try {
        dialog.Execute();
    } catch (const std::exception&) {
        PortFailure();
    }
}

void TForm1::ShowAllWeatherChkSums1Click()
{
    // The menu check and the window's visibility each flip on their own.
    ShowAllWeatherChkSums1->setChecked(!ShowAllWeatherChkSums1->isChecked());
    if (chksums)
        chksums->setVisible(!chksums->isVisible());
}

void TForm1::ShowComportInput1Click()
{
    if (debugComportInput)
        debugComportInput->setVisible(!debugComportInput->isVisible());
}

void TForm1::DumpCOMDatatofile1Click()
{
    if (debugComportInput)
        debugComportInput->setVisible(!debugComportInput->isVisible());
}

} // namespace ventolux
