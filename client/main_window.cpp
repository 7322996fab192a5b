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

namespace {

const QColor clLime(0, 255, 0);

QFont WindowFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

// Arial 6 pt in the window-text colour, whatever the box's font is.
void MakeScaleLabel(QLabel* label)
{
    QFont font(QStringLiteral("Arial"), 6);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setResolveMask(QFont::AllPropertiesResolved);
    label->setFont(font);
    QPalette palette;
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A value box: labels in a grid on the left, an optional panel at the right edge.
struct BoxBuilder {
    QGroupBox* box;
    QGridLayout* grid;
    QHBoxLayout* row;

    BoxBuilder(const char* name, const QString& caption)
    {
        box = new QGroupBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        box->setAutoFillBackground(true);
        row = new QHBoxLayout(box);
        row->setContentsMargins(4, 2, 0, 2);
        row->setSpacing(2);
        grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(0);
        row->addLayout(grid, 1);
    }

    QLabel* At(int r, int c, const char* name, const QString& text)
    {
        QLabel* label = NewLabel(box, name, text);
        grid->addWidget(label, r, c);
        return label;
    }

    QLabel* Hidden(const char* name, const QString& text)
    {
        QLabel* label = NewLabel(box, name, text);
        label->setVisible(false);
        return label;
    }

    void Finish() { grid->setRowStretch(grid->rowCount(), 1); }

    // The narrow panel with the vertical bar at its right edge and three scale labels.
    QFrame* Scale(const char* panelName, int width, const char* barName, int min, int max,
                  QProgressBar** bar, QLabel** top, const char* topName, const QString& topText,
                  QLabel** centre, const char* centreName, const QString& centreText,
                  QLabel** bottom, const char* bottomName, const QString& bottomText)
    {
        auto* panel = new QFrame(box);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        panel->setFixedWidth(width);
        auto* layout = new QGridLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        *top = NewLabel(panel, topName, topText);
        *centre = NewLabel(panel, centreName, centreText);
        *bottom = NewLabel(panel, bottomName, bottomText);
        for (QLabel* l : {*top, *centre, *bottom})
            MakeScaleLabel(l);
        (*top)->setAlignment(Qt::AlignRight | Qt::AlignTop);
        (*bottom)->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        layout->addWidget(*top, 0, 0);
        layout->addWidget(*centre, 1, 0);
        layout->addWidget(*bottom, 2, 0);
        *bar = new QProgressBar(panel);
        (*bar)->setObjectName(QString::fromLatin1(barName));
        (*bar)->setOrientation(Qt::Vertical);
        (*bar)->setTextVisible(false);
        (*bar)->setRange(min, max);
        (*bar)->setValue(min);
        (*bar)->setFixedWidth(9);
        // The bar keeps its own colours when the box is recoloured.
        QPalette barPalette = QApplication::palette();
        barPalette.setResolveMask(~QPalette::ResolveMask(0));
        (*bar)->setPalette(barPalette);
        layout->addWidget(*bar, 0, 1, 3, 1);
        layout->setColumnStretch(0, 1);
        row->addWidget(panel);
        return panel;
    }
};

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(station::TheStationData(), TheProgramSettings(), parent)
{
}

TForm1::TForm1(station::StationData& data, ProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent), Data(data), Settings(settings)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ventolux - Inactive"));
    setFont(WindowFont());
    resize(800, 600);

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

    tmrSekunden = new platform::TTimer(this);
    tmrSekunden->setObjectName(QStringLiteral("tmrSekunden"));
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
    connect(logtimer, &platform::TTimer::Timer, this, [this] { platform::Guard([this] { logtimerTimer(); }); });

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
    connect(ComPort1, &platform::TComPort::Error, this, [this] { platform::Guard([this] { ComPort1Error(); }); });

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
        connect(reader, &platform::TComDataPacket::Packet, this, [this, handler = r.handler](const QByteArray& payload) {
            platform::Guard([&] { (this->*handler)(payload); });
        });
        *r.reader = reader;
    }
}

void TForm1::CreateBandArea()
{
    CoolBar1 = new TPanel(QStringLiteral("CoolBar1"), clientArea_);
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    CoolBar1->resize(CoolBar1->width(), 61);
    clientArea_->AddAligned(CoolBar1, TPanel::Align::Top);
    auto* bands = new QGridLayout(CoolBar1);
    bands->setContentsMargins(2, 1, 2, 1);
    bands->setHorizontalSpacing(8);
    bands->setVerticalSpacing(1);

    auto bandText = [this](const QString& text) {
        auto* label = new QLabel(text, CoolBar1);
        return label;
    };
    auto toolBar = [this](const char* name) {
        auto* bar = new QToolBar(CoolBar1);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        return bar;
    };

    // Band 1: the activation button and the receive indicator.
    ToolBar1 = toolBar("ToolBar1");
    ToolButton1 = new TToolButton(QStringLiteral("ToolButton1"), ToolBar1);
    ToolButton1->setText(QStringLiteral("Aktiv"));
    ToolButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButton1->setAutoRaise(true);
    QIcon dot;
    dot.addPixmap(PicNorm->Picture(0), QIcon::Normal);
    dot.addPixmap(PicHover->Picture(0), QIcon::Active);
    ToolButton1->setIcon(dot);
    ToolBar1->addWidget(ToolButton1);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { platform::Guard([this] { C1Click(); }); });
    ToolBar1->addSeparator();
    ComLed2 = new TComLed(QStringLiteral("ComLed2"), ToolBar1);
    ToolBar1->addWidget(ComLed2);
    connect(ComPort1, &platform::TComPort::RxChunk, ComLed2, &TComLed::Pulse);
    ToolBar1->addSeparator();
    bands->addWidget(ToolBar1, 0, 0, 1, 2);

    // Band 2: station time, date and time alarm.
    bands->addWidget(bandText(QStringLiteral("Letzte Abfrage")), 0, 2);
    Panel1 = new QFrame(CoolBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(2, 0, 2, 0);
    p1->setSpacing(10);
    QFont big = WindowFont();
    big.setPointSize(10);
    big.setBold(true);
    Label1 = NewLabel(Panel1, "Label1", QStringLiteral("12:30:00"));
    Label1->setFont(big);
    Label2 = NewLabel(Panel1, "Label2", QStringLiteral("06.06.01"));
    Label2->setFont(big);
    Label6 = NewLabel(Panel1, "Label6", QStringLiteral("Alarm"));
    p1->addWidget(Label1);
    p1->addWidget(Label2);
    p1->addWidget(Label6);
    p1->addStretch(1);
    bands->addWidget(Panel1, 0, 3);

    // Band 3: battery and power supply.
    bands->addWidget(bandText(QStringLiteral("Batterie:")), 1, 0);
    ToolBar2 = toolBar("ToolBar2");
    Shape1 = new TShape(QStringLiteral("Shape1"), ToolBar2);
    Shape1->setFixedSize(26, 13);
    Shape1->SetBrushColor(clLime);
    Shape1->setToolTip(QStringLiteral("Batterie"));
    ToolBar2->addWidget(Shape1);
    Label80 = NewLabel(ToolBar2, "Label80", QStringLiteral("Label80"));
    ToolBar2->addWidget(Label80);
    bands->addWidget(ToolBar2, 1, 1);

    // Band 4: the station's display section.
    bands->addWidget(bandText(QStringLiteral("Display:")), 1, 2);
    ToolBar3 = toolBar("ToolBar3");
    Label83 = NewLabel(ToolBar3, "Label83", QStringLiteral("Label83"));
    ToolBar3->addWidget(Label83);
    bands->addWidget(ToolBar3, 1, 3);
    bands->setColumnStretch(3, 1);
}

void TForm1::CreateColumns()
{
    Panel2 = new TPanel(QStringLiteral("Panel2"), clientArea_);
    clientArea_->AddAligned(Panel2, TPanel::Align::Client);

    PanelLinks = new TPanel(QStringLiteral("PanelLinks"), Panel2);
    PanelLinks->resize(185, PanelLinks->height());
    PanelRechts = new TPanel(QStringLiteral("PanelRechts"), Panel2);
    PanelRechts->resize(214, PanelRechts->height());
    PanelMitte = new TPanel(QStringLiteral("PanelMitte"), Panel2);
    Panel2->AddAligned(PanelLinks, TPanel::Align::Left);
    Panel2->AddAligned(PanelRechts, TPanel::Align::Right);
    Panel2->AddAligned(PanelMitte, TPanel::Align::Client);

    PanelRechts2 = new TPanel(QStringLiteral("PanelRechts2"), PanelRechts);
}

void TForm1::CreateValueBoxes()
{
    {
        BoxBuilder b("GroupBox3", QStringLiteral("Luftfeuchtigkeit aussen"));
        GroupBox3 = b.box;
        Label5 = b.At(0, 0, "Label5", QStringLiteral("Aktuell"));
        Label14 = b.At(1, 0, "Label14", QStringLiteral("Hi"));
        Label18 = b.At(1, 1, "Label18", QStringLiteral("ZeitHi"));
        Label15 = b.At(2, 0, "Label15", QStringLiteral("Lo"));
        Label19 = b.At(2, 1, "Label19", QStringLiteral("ZeitLo"));
        Label16 = b.Hidden("Label16", QStringLiteral("Alarm Hi"));
        Label17 = b.Hidden("Label17", QStringLiteral("Alarm Lo"));
        b.Finish();
        panFeuchtOut = b.Scale("panFeuchtOut", 47, "ProgressBar2", 0, 100, &ProgressBar2,
                               &Label20, "Label20", QStringLiteral("100"),
                               &Label3, "Label3", QStringLiteral("50-"),
                               &Label21, "Label21", QStringLiteral("0"));
    }
    {
        BoxBuilder b("GroupBox2", QStringLiteral("Luftfeuchtigkeit innen"));
        GroupBox2 = b.box;
        Label8 = b.At(0, 0, "Label8", QStringLiteral("Aktuell"));
        Label9 = b.At(1, 0, "Label9", QStringLiteral("Hi"));
        Label7 = b.At(1, 1, "Label7", QStringLiteral("ZeitHi"));
        Label10 = b.At(2, 0, "Label10", QStringLiteral("Lo"));
        Label13 = b.At(2, 1, "Label13", QStringLiteral("ZeitLo"));
        Label11 = b.Hidden("Label11", QStringLiteral("Alarm Hi"));
        Label12 = b.Hidden("Label12", QStringLiteral("Alarm Lo"));
        b.Finish();
        panFeuchtIn = b.Scale("panFeuchtIn", 31, "ProgressBar1", 0, 100, &ProgressBar1,
                              &Label59, "Label59", QStringLiteral("100"),
                              &Label54, "Label54", QStringLiteral("50-"),
                              &Label36, "Label36", QStringLiteral("0"));
    }
    {
        BoxBuilder b("GroupBox6", QStringLiteral("Barometer"));
        GroupBox6 = b.box;
        Label37 = b.At(0, 0, "Label37", QStringLiteral("Local"));
        Label38 = b.At(1, 0, "Label38", QStringLiteral("Sealevel"));
        Label39 = b.At(2, 0, "Label39", QStringLiteral("Trend"));
        Label40 = b.At(3, 0, "Label40", QStringLiteral("Vorhersage"));
        Label41 = b.Hidden("Label41", QStringLiteral("Alarm"));
        b.Finish();
        PanelTrend = new QFrame(GroupBox6);
        PanelTrend->setObjectName(QStringLiteral("PanelTrend"));
        PanelTrend->setAutoFillBackground(true);
        PanelTrend->setFixedWidth(63);
        auto* trend = new QVBoxLayout(PanelTrend);
        trend->setContentsMargins(0, 0, 0, 0);
        trend->setSpacing(0);
        Image2 = new TImage(QStringLiteral("Image2"), PanelTrend);
        Image2->setFixedSize(63, 48);
        Image1 = new TImage(QStringLiteral("Image1"), PanelTrend);
        Image1->setFixedSize(63, 47);
        Image1->SetCenter(true);
        trend->addWidget(Image2);
        trend->addStretch(1);
        trend->addWidget(Image1);
        b.row->addWidget(PanelTrend);
    }
    {
        BoxBuilder b("GroupBox5", QStringLiteral("Temperatur aussen"));
        GroupBox5 = b.box;
        Label29 = b.At(0, 0, "Label29", QStringLiteral("Aktuell"));
        Label30 = b.At(1, 0, "Label30", QStringLiteral("Hi"));
        Label34 = b.At(1, 1, "Label34", QStringLiteral("ZeitHi"));
        Label31 = b.At(2, 0, "Label31", QStringLiteral("Lo"));
        Label35 = b.At(2, 1, "Label35", QStringLiteral("ZeitLo"));
        Label32 = b.Hidden("Label32", QStringLiteral("Alarm Hi"));
        Label33 = b.Hidden("Label33", QStringLiteral("Alarm Lo"));
        b.Finish();
        PanAussenTemp = b.Scale("PanAussenTemp", 20, "ProgressBar3", -60, 60, &ProgressBar3,
                                &Label65, "Label65", QStringLiteral("60"),
                                &Label4, "Label4", QStringLiteral("             0-"),
                                &Label63, "Label63", QStringLiteral("-60"));
    }
    {
        BoxBuilder b("GroupBox4", QStringLiteral("Temperatur innen"));
        GroupBox4 = b.box;
        Label22 = b.At(0, 0, "Label22", QStringLiteral("Aktuell"));
        Label23 = b.At(1, 0, "Label23", QStringLiteral("Hi"));
        Label27 = b.At(1, 1, "Label27", QStringLiteral("ZeitHi"));
        Label24 = b.At(2, 0, "Label24", QStringLiteral("Lo"));
        Label28 = b.At(2, 1, "Label28", QStringLiteral("ZeitLo"));
        Label25 = b.Hidden("Label25", QStringLiteral("Alarm Hi"));
        Label26 = b.Hidden("Label26", QStringLiteral("Alarm Lo"));
        b.Finish();
        panTempInnen = b.Scale("panTempInnen", 20, "ProgressBar4", 0, 50, &ProgressBar4,
                               &Label62, "Label62", QStringLiteral("50"),
                               &Label61, "Label61", QStringLiteral("25-"),
                               &Label60, "Label60", QStringLiteral("0"));
    }
    {
        BoxBuilder b("GroupBox9", QStringLiteral("Regen"));
        GroupBox9 = b.box;
        Label55 = b.At(0, 0, "Label55", QStringLiteral("Rate"));
        Label56 = b.At(1, 0, "Label56", QStringLiteral("Gestern"));
        Label57 = b.At(2, 0, "Label57", QStringLiteral("Total"));
        Label58 = b.At(3, 0, "Label58", QStringLiteral("seit"));
        Label79 = b.At(4, 0, "Label79", QStringLiteral("Seit 24h"));
        Label64 = b.Hidden("Label64", QStringLiteral("Alarm"));
        b.Finish();
    }
    {
        BoxBuilder b("GroupBox8", QStringLiteral("Taupunkt aussen"));
        GroupBox8 = b.box;
        Label46 = b.At(0, 0, "Label46", QStringLiteral("Aktuell"));
        Label49 = b.At(1, 0, "Label49", QStringLiteral("Hi"));
        Label52 = b.At(1, 1, "Label52", QStringLiteral("ZeitHi"));
        Label50 = b.At(2, 0, "Label50", QStringLiteral("Lo"));
        Label53 = b.At(2, 1, "Label53", QStringLiteral("ZeitLo"));
        Label51 = b.Hidden("Label51", QStringLiteral("Alarm Hi"));
        b.Finish();
    }
    {
        BoxBuilder b("GroupBox7", QStringLiteral("Taupunkt innen"));
        GroupBox7 = b.box;
        Label42 = b.At(0, 0, "Label42", QStringLiteral("Aktuell"));
        Label43 = b.At(1, 0, "Label43", QStringLiteral("Hi"));
        Label47 = b.At(1, 1, "Label47", QStringLiteral("ZeitHi"));
        Label44 = b.At(2, 0, "Label44", QStringLiteral("Lo"));
        Label48 = b.At(2, 1, "Label48", QStringLiteral("ZeitLo"));
        Label45 = b.Hidden("Label45", QStringLiteral("Alarm Hi"));
        b.Finish();
    }
    {
        BoxBuilder b("GroupBox11", QStringLiteral("Windchill"));
        GroupBox11 = b.box;
        Label72 = b.At(0, 0, "Label72", QStringLiteral("Aktuell"));
        Label73 = b.At(1, 0, "Label73", QStringLiteral("Lo"));
        Label74 = b.At(1, 1, "Label74", QStringLiteral("ZeitLo"));
        Label75 = b.Hidden("Label75", QStringLiteral("Alarm"));
        b.Finish();
    }
    {
        BoxBuilder b("GroupBox10", QStringLiteral("Winde"));
        GroupBox10 = b.box;
        Label66 = b.At(0, 0, "Label66", QStringLiteral("Aktuell"));
        Label67 = b.At(1, 0, "Label67", QStringLiteral("Durchschnitt"));
        Label68 = b.At(2, 0, "Label68", QStringLiteral("Böe"));
        Label71 = b.At(3, 0, "Label71", QStringLiteral("ZeitBöe"));
        Label78 = b.At(4, 0, "Label78", QStringLiteral("Maximum seitt 5min"));
        Label69 = b.Hidden("Label69", QStringLiteral("Alarm"));
        b.Finish();
        panWind = b.Scale("panWind", 51, "ProgressBar5", 0, 60, &ProgressBar5,
                          &Label76, "Label76", QStringLiteral("60"),
                          &Label77, "Label77", QStringLiteral("30-"),
                          &Label70, "Label70", QStringLiteral("0"));
    }

    PanelLinks->AddAligned(GroupBox3, TPanel::Align::Top);
    PanelLinks->AddAligned(GroupBox6, TPanel::Align::Bottom);
    PanelLinks->AddAligned(GroupBox2, TPanel::Align::Client);
    PanelMitte->AddAligned(GroupBox5, TPanel::Align::Top);
    PanelMitte->AddAligned(GroupBox9, TPanel::Align::Bottom);
    PanelMitte->AddAligned(GroupBox4, TPanel::Align::Client);
    PanelRechts2->AddAligned(GroupBox8, TPanel::Align::Top);
    PanelRechts2->AddAligned(GroupBox11, TPanel::Align::Bottom);
    PanelRechts2->AddAligned(GroupBox7, TPanel::Align::Client);
    PanelRechts->AddAligned(GroupBox10, TPanel::Align::Bottom);
    PanelRechts->AddAligned(PanelRechts2, TPanel::Align::Client);
    for (QGroupBox* box : {GroupBox3, GroupBox6, GroupBox5, GroupBox9, GroupBox8, GroupBox11, GroupBox10})
        box->resize(box->width(), 150);

    valueBoxes_ = {GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6,
                   GroupBox7, GroupBox8, GroupBox9, GroupBox10, GroupBox11};
    for (QGroupBox* box : valueBoxes_) {
        QPalette palette;
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        box->setPalette(palette);
    }
}

void TForm1::CreateMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    auto parent = [this](QWidget* in, const char* name, const QString& caption) {
        auto* menu = new QMenu(caption, in);
        menu->setObjectName(QString::fromLatin1(name));
        QAction* action = menu->menuAction();
        action->setObjectName(QString::fromLatin1(name));
        if (auto* bar = qobject_cast<QMenuBar*>(in))
            bar->addAction(action);
        else
            static_cast<QMenu*>(in)->addAction(action);
        return action;
    };
    auto item = [](QAction* in, const char* name, const QString& caption,
                   const QKeySequence& key = {}, bool checkMark = false) {
        auto* action = new QAction(caption, in->menu());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setCheckable(checkMark);
        in->menu()->addAction(action);
        // A checkable item toggles itself when chosen; undo that first, so that its mark
        // changes only where its command changes it, also while it has no command.
        if (checkMark)
            QObject::connect(action, &QAction::triggered, action, [action] {
                QSignalBlocker block(action);
                action->setChecked(!action->isChecked());
            });
        return action;
    };
    auto separator = [](QAction* in, const char* name) {
        QAction* action = in->menu()->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        action->setText(QStringLiteral("-"));
        return action;
    };

    D1 = parent(MainMenu1, "D1", QStringLiteral("&Datei"));
    C1 = item(D1, "C1", QStringLiteral("Aktiv"), QKeySequence(Qt::Key_F2), true);
    C1->setIcon(QIcon(PicNorm->Picture(0)));
    N1 = separator(D1, "N1");
    JETZTerstellen1 = item(D1, "JETZTerstellen1", QStringLiteral("JETZT Import erstellen!"),
                           QKeySequence(Qt::CTRL | Qt::Key_I));
    JETZTReaderstellen1 = item(D1, "JETZTReaderstellen1", QStringLiteral("JETZT Read erstellen!"),
                               QKeySequence(Qt::CTRL | Qt::Key_R));
    JETZTLogupdaten1 = item(D1, "JETZTLogupdaten1", QStringLiteral("JETZT Log updaten!"),
                            QKeySequence(Qt::CTRL | Qt::Key_L));
    JETZTAPRSerstellen1 = item(D1, "JETZTAPRSerstellen1", QStringLiteral("JETZT APRS erstellen!"),
                               QKeySequence(Qt::CTRL | Qt::Key_A));
    JETZTASYNOPerstellen1 = parent(D1->menu(), "JETZTASYNOPerstellen1",
                                   QStringLiteral("JETZT ASYNOP erstellen!"));
    NeueDatei = item(JETZTASYNOPerstellen1, "NeueDatei", QStringLiteral("Neue Datei"));
    ZeileAnh = item(JETZTASYNOPerstellen1, "ZeileAnh", QStringLiteral("Zeile anhängen"));
    Dateieende = item(JETZTASYNOPerstellen1, "Dateieende", QStringLiteral("Dateieende"));
    N2 = separator(D1, "N2");
    Drucken1 = item(D1, "Drucken1", QStringLiteral("&Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N3 = separator(D1, "N3");
    Beenden1 = item(D1, "Beenden1", QStringLiteral("&Beenden"));

    Einstellungen1 = parent(MainMenu1, "Einstellungen1", QStringLiteral("&Einstellungen"));
    Allgemein1 = item(Einstellungen1, "Allgemein1", QStringLiteral("Allgemein..."));
    APRS1 = item(Einstellungen1, "APRS1", QStringLiteral("APRS..."));
    WinGT1 = item(Einstellungen1, "WinGT1", QStringLiteral("WinGT..."));
    Log1 = item(Einstellungen1, "Log1", QStringLiteral("Wetterlog..."));
    Mailbox1 = item(Einstellungen1, "Mailbox1", QStringLiteral("Profile..."));
    COMPort2 = item(Einstellungen1, "COMPort2", QStringLiteral("COM-Port..."));
    Locator1 = item(Einstellungen1, "Locator1", QStringLiteral("Locator..."));
    ASYNOP1 = item(Einstellungen1, "ASYNOP1", QStringLiteral("ASYNOP..."));
    ClientServer1 = item(Einstellungen1, "ClientServer1", QStringLiteral("Client/Server..."));

    Ansicht1 = parent(MainMenu1, "Ansicht1", QStringLiteral("&Ansicht"));
    Alarme1 = item(Ansicht1, "Alarme1", QStringLiteral("Alarme"), {}, true);
    Windrose1 = item(Ansicht1, "Windrose1", QStringLiteral("Windrose"), QKeySequence(Qt::Key_F3), true);
    Explorer1 = item(Ansicht1, "Explorer1", QStringLiteral("Explorer"));
    Sonne1 = item(Ansicht1, "Sonne1", QStringLiteral("Sonne"));
    Mond1 = item(Ansicht1, "Mond1", QStringLiteral("Mond"));
    Thermometer1 = parent(Ansicht1->menu(), "Thermometer1", QStringLiteral("Thermometer"));
    Quecksilber1 = item(Thermometer1, "Quecksilber1", QStringLiteral("Quecksilber"),
                        QKeySequence(Qt::Key_F4), true);
    Digital1 = item(Thermometer1, "Digital1", QStringLiteral("Digital"));
    Digital1->setEnabled(false);
    N4 = separator(Ansicht1, "N4");
    Debug1 = parent(Ansicht1->menu(), "Debug1", QStringLiteral("Debug"));
    ShowComportInput1 = item(Debug1, "ShowComportInput1", QStringLiteral("Show COM-Data"));
    DumpCOMDatatofile1 = item(Debug1, "DumpCOMDatatofile1", QStringLiteral("Dump COM-Data to file..."));
    DumpComportInputtoFile1 = item(Debug1, "DumpComportInputtoFile1",
                                   QStringLiteral("Use File as Input-Data..."));
    ShowAllWeatherChkSums1 = item(Debug1, "ShowAllWeatherChkSums1",
                                  QStringLiteral("Show All Weather ChkSums"), {}, true);
    N5xWind1 = item(Debug1, "N5xWind1", QStringLiteral("5x Wind"), {}, true);

    About1 = parent(MainMenu1, "About1", QStringLiteral("Hilfe"));
    ReadMe1 = item(About1, "ReadMe1", QStringLiteral("ReadMe..."));
    About2 = item(About1, "About2", QStringLiteral("About..."), QKeySequence(Qt::Key_F1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Zeichen1 = PopupMenu1->addAction(QStringLiteral("Zeichen..."));
    Zeichen1->setObjectName(QStringLiteral("Zeichen1"));
    Farben2 = PopupMenu1->addAction(QStringLiteral("Farbe..."));
    Farben2->setObjectName(QStringLiteral("Farben2"));
    qsthermo = PopupMenu1->addAction(QStringLiteral("graphische Anzeige..."));
    qsthermo->setObjectName(QStringLiteral("qsthermo"));

    OnClick(C1, [this] { C1Click(); });
    OnClick(Beenden1, [this] { Beenden1Click(); });
    OnClick(COMPort2, [this] { COMPort2Click(); });
    OnClick(ShowComportInput1, [this] { ShowComportInput1Click(); });
    OnClick(DumpCOMDatatofile1, [this] { DumpCOMDatatofile1Click(); });
    OnClick(ShowAllWeatherChkSums1, [this] { ShowAllWeatherChkSums1Click(); });
    OnClick(Zeichen1, [this] { Zeichen1Click(); });
    OnClick(Farben2, [this] { Farben2Click(); });
    OnClick(WinGT1, [this] { WinGT1Click(); });
    OnClick(Allgemein1, [this] { Allgemein1Click(); });
    OnClick(Log1, [this] { Log1Click(); });
    OnClick(APRS1, [this] { APRS1Click(); });
    OnClick(JETZTLogupdaten1, [this] { JETZTLogupdaten1Click(); });
    OnClick(JETZTAPRSerstellen1, [this] { JETZTAPRSerstellen1Click(); });
    OnClick(Alarme1, [this] { if (alarmfrm) Alarme1Click(*Alarme1, *alarmfrm); });
    OnClick(N5xWind1, [this] { if (windx5) N5xWind1Click(*N5xWind1, *windx5); });
    OnClick(Windrose1, [this] { if (Windrose) Windrose1Click(*Windrose1, *Windrose); });
    OnClick(Mailbox1, [] { if (mailprop) Mailbox1Click(*mailprop); });
}

void TForm1::OnClick(QAction* item, std::function<void()> command)
{
    connect(item, &QAction::triggered, this, [command = std::move(command)] { platform::Guard(command); });
}

QGroupBox* TForm1::ValueBox(int number) const
{
    const QString name = QStringLiteral("GroupBox%1").arg(number);
    for (QGroupBox* box : valueBoxes_)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

void TForm1::SetBoxColor(QGroupBox* box, const QColor& color)
{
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
    PopupFor(clicked ? clicked : this, event->globalPos());
    event->accept();
}

void TForm1::FormResize()
{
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
    platform::Guard([this] { FormClose(); });
    event->accept();
    emit Closed();
}

void TForm1::Farben2Click()
{
    ColorDialog1->setCurrentColor(chosenColor_);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    chosenColor_ = ColorDialog1->selectedColor();
    if (QGroupBox* box = PopupBox())
        SetBoxColor(box, chosenColor_);
}

void TForm1::Zeichen1Click()
{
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
    const QString name = popupComponent_->objectName();
    for (QGroupBox* box : valueBoxes_)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

// ---- Start, activation, shut-down ---------------------------------------------------------

void TForm1::FormCreate()
{
    ProgramFolder = StartFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : StartFolder;
    if (!ProgramFolder.endsWith(QLatin1Char('/')))
        ProgramFolder += QLatin1Char('/');
    RolloverTime = platform::FormatDateTime(QStringLiteral("hhnn"), platform::Now());
    FirstDataSetPending = true;
    GroupReceived.fill(false);
    Packet8F->SetStartString(QByteArray(1, char(0x8F)));
    Packet9F->SetStartString(QByteArray(1, char(0x9F)));
    PacketAF->SetStartString(QByteArray(1, char(0xAF)));
    PacketBF->SetStartString(QByteArray(1, char(0xBF)));
    PacketCF->SetStartString(QByteArray(1, char(0xCF)));
    {
        const platform::TIniFile ini(SettingsFileName(ProgramFolder));
        // A schedule entry edited by hand into no time is reported and the start goes on:
        // without the load, the close would write the defaults over every setting.
        platform::Guard([&] { NextReadTime = NextScheduleTime(ini, QStringLiteral("Read")); });
        platform::Guard([&] { NextImportTime = NextScheduleTime(ini, QStringLiteral("Import")); });
    }
    LoadSettings(*this); // may click C1
    // Status panel 0: AsynopStatusText, once the ASYNOP writer is there.
    raise();
    activateWindow();
}

void TForm1::C1Click()
{
    C1->setChecked(!C1->isChecked());
    tmrSekunden->SetEnabled(!tmrSekunden->Enabled());
    minutencount->SetEnabled(!minutencount->Enabled());
    ToolButton1->SetDown(!ToolButton1->Down());
    SecondsCounter = 59;
    if (C1->isChecked()) {
        ActivationTime = platform::Now();
        FirstDataSetPending = true;
        if (Settings.ClientActive)
            ClientSocket1->Open();
        else
            ComPort1->Open();
        LogCountdown = quint16(logtimer->Interval() / 60000u);
        AprsCountdown = Settings.APRSIntervall;
        FirstCompleteDataSet();
    } else {
        if (ComPort1->Connected())
            ComPort1->Close();
        if (ClientSocket1->state() != QAbstractSocket::UnconnectedState)
            ClientSocket1->Close();
    }
    Titelleiste();
}

void TForm1::FirstCompleteDataSet()
{
    for (bool received : GroupReceived)
        if (!received)
            return;
    if (!FirstDataSetPending)
        return;
    FirstDataSetPending = false;
    RainRolloverBase = Data.Rain.Total;
    const ProfileTable& profiles = TheProfileTable();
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

void TForm1::logtimerTimer()
{
    AppendWeatherLog(Data, Settings);
}

void TForm1::JETZTLogupdaten1Click()
{
    AppendWeatherLog(Data, Settings);
}

void TForm1::JETZTAPRSerstellen1Click()
{
    WriteAprsFileNow();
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

void TForm1::Titelleiste()
{
    setWindowTitle(C1->isChecked() ? QStringLiteral("Ventolux - Aktiv") : QStringLiteral("Ventolux - Inaktiv"));
    // Status panels 1 to 5 follow here with the timers.
}

void TForm1::FormClose()
{
    SaveSettings(*this);
    ComPort1->Close();
    if (ClientSocket1->Active()) {
        ClientSocket1->write(QByteArrayLiteral("-Disconnect"));
        ClientSocket1->flush();
    }
}

void TForm1::Beenden1Click()
{
    close();
}

// ---- Serial reception --------------------------------------------------------------------

void TForm1::GroupPacket(station::StationGroup kind, const QByteArray& payload)
{
    const int row = int(kind) + 1;
    const bool ok = station::PayloadChecksumOk(kind, payload);
    if (chksums)
        chksums->StringGrid1->SetCells(1, row, ok ? QStringLiteral("OK!") : QStringLiteral("Error!"));
    if (!ok)
        return;
    GroupReceived[size_t(row - 1)] = true;
    station::DecodeGroup(kind, payload, Data);
    FillMainWindow(*this, Data);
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
    try {
        dialog.Execute();
    } catch (const std::exception&) {
        PortFailure();
    }
}

void TForm1::ShowAllWeatherChkSums1Click()
{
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
