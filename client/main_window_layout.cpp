// The main window's builders: band area, columns, value boxes, menus.
#include "client/main_window.h"

#include "client/about_box.h"
#include "client/alarm_list.h"
#include "client/analog.h"
#include "client/explorer.h"
#include "client/locator.h"
#include "client/sonne.h"
#include "client/menu_shortcuts.h"
#include "client/view_commands.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/error_guard.h"
#include "platform/serial_port.h"
#include "reports/mailprop_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ventolux {

// Starts from the application font, so only the point size differs from it.
QFont TForm1::WindowFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

namespace {

// The battery shape's colour at start; FillMainWindow uses the same green while the battery flag
// is clear.
const QColor clLime(0, 255, 0);

// Arial 6 pt in the window-text colour, whatever the box's font is.
void MakeScaleLabel(QLabel* label)
{
    // Marking every property as resolved makes this font count as set in full on the label. It
    // then does not take on the box's font when SetBoxFont changes it.
    QFont font(QStringLiteral("Arial"), 6);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setResolveMask(QFont::AllPropertiesResolved);
    label->setFont(font);
    // A default palette with only WindowText set explicitly. The label keeps that text colour when
    // the box's font colour changes.
    QPalette palette;
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Sets the objectName, since components are found by their names.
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

    // The box is created without a parent; CreateValueBoxes later places each box in a column
    // panel with AddAligned. The grid gets stretch 1 in the row, so a Scale panel added afterwards
    // keeps its fixed width at the right edge.
    BoxBuilder(const char* name, const QString& caption)
    {
        box = new QGroupBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        // Needed for the Window colour of the box's palette, set at the end of CreateValueBoxes
        // and by SetBoxColor, to be painted at all.
        box->setAutoFillBackground(true);
        row = new QHBoxLayout(box);
        row->setContentsMargins(4, 2, 0, 2);
        row->setSpacing(2);
        grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(0);
        row->addLayout(grid, 1);
    }

    // Column 0 holds the value texts and column 1 the times of the extremes beside them.
    QLabel* At(int r, int c, const char* name, const QString& text)
    {
        QLabel* label = NewLabel(box, name, text);
        grid->addWidget(label, r, c);
        return label;
    }

    // A hidden label is kept out of the layout; FillMainWindow still writes the alarm texts into
    // it.
    QLabel* Hidden(const char* name, const QString& text)
    {
        QLabel* label = NewLabel(box, name, text);
        label->setVisible(false);
        return label;
    }

    // Puts a stretch on the first unused row, so the labels sit at the top. Three used rows (0..2)
    // give rowCount 3 and stretch on row 3. It must be called after the last At.
    void Finish() { grid->setRowStretch(grid->rowCount(), 1); }

    // The narrow panel with the vertical bar at its right edge and three scale labels.
    QFrame* Scale(const char* panelName, int width, const char* barName, int min, int max,
                  QProgressBar** bar, QLabel** top, const char* topName, const QString& topText,
                  QLabel** centre, const char* centreName, const QString& centreText,
                  QLabel** bottom, const char* bottomName, const QString& bottomText)
    {
        // The panel's fixed width sets how much room the scale labels get. The labels fill column
        // 0 and the 9-pixel bar fills column 1.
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
        // MakeScaleLabel centres each label vertically; the top and bottom labels are then moved
        // to their edges.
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
        // With every resolve bit set, the bar's palette counts as fully set, so recolouring the
        // box's palette does not reach it.
        barPalette.setResolveMask(~QPalette::ResolveMask(0));
        (*bar)->setPalette(barPalette);
        // The bar spans all three label rows.
        layout->addWidget(*bar, 0, 1, 3, 1);
        layout->setColumnStretch(0, 1);
        row->addWidget(panel);
        return panel;
    }
};

} // namespace

// Needs clientArea_, PicNorm, PicHover and ComPort1 to exist already. The band grid has two rows:
// row 0 holds ToolBar1 (columns 0-1), a caption and Panel1; row 1 holds caption, ToolBar2,
// caption, ToolBar3.
void TForm1::CreateBandArea()
{
    CoolBar1 = new TPanel(QStringLiteral("CoolBar1"), clientArea_);
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    // Sets only the height to 61 and keeps the current width.
    CoolBar1->resize(CoolBar1->width(), 61);
    clientArea_->AddAligned(CoolBar1, TPanel::Align::Top);
    auto* bands = new QGridLayout(CoolBar1);
    bands->setContentsMargins(2, 1, 2, 1);
    bands->setHorizontalSpacing(8);
    bands->setVerticalSpacing(1);

    // The band captions are unnamed labels, since nothing looks them up.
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
    // The red dot shows normally and the green dot while the pointer is over the button.
    dot.addPixmap(PicNorm->Picture(0), QIcon::Normal);
    dot.addPixmap(PicHover->Picture(0), QIcon::Active);
    ToolButton1->setIcon(dot);
    ToolBar1->addWidget(ToolButton1);
    // Runs the same command as the menu item C1, inside the error guard.
    connect(ToolButton1, &QToolButton::clicked, this, [this] { platform::Guard([this] { C1Click(); }); });
    ToolBar1->addSeparator();
    ComLed2 = new TComLed(QStringLiteral("ComLed2"), ToolBar1);
    ToolBar1->addWidget(ComLed2);
    // The indicator pulses on every chunk the port receives, whether or not it forms a whole
    // group.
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
    // Placeholder texts that stay until the first FillMainWindow.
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
    // Column 3 takes all spare width, so the first three columns stay at their natural size.
    bands->setColumnStretch(3, 1);
}

void TForm1::CreateColumns()
{
    // Fills the rest of clientArea_ below the band area.
    Panel2 = new TPanel(QStringLiteral("Panel2"), clientArea_);
    clientArea_->AddAligned(Panel2, TPanel::Align::Client);

    PanelLinks = new TPanel(QStringLiteral("PanelLinks"), Panel2);
    // The side columns get fixed widths of 185 and 214 pixels. PanelMitte is added last, with
    // Client alignment.
    PanelLinks->resize(185, PanelLinks->height());
    PanelRechts = new TPanel(QStringLiteral("PanelRechts"), Panel2);
    PanelRechts->resize(214, PanelRechts->height());
    PanelMitte = new TPanel(QStringLiteral("PanelMitte"), Panel2);
    Panel2->AddAligned(PanelLinks, TPanel::Align::Left);
    Panel2->AddAligned(PanelRechts, TPanel::Align::Right);
    Panel2->AddAligned(PanelMitte, TPanel::Align::Client);

    // Created here but aligned inside PanelRechts only in CreateValueBoxes, after the wind box has
    // been placed at its bottom.
    PanelRechts2 = new TPanel(QStringLiteral("PanelRechts2"), PanelRechts);
}

// Needs the column panels from CreateColumns. Each block builds one box; a block's builder is
// local to it, and only the widgets it makes are kept.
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
        // Humidity scale 0..100, matching the percentage that FillMainWindow sets directly.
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
        // The barometer has a picture panel instead of a bar. The forecast picture sits at the
        // top, the trend picture at the bottom, and a stretch lies between them.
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
        // Range -60..60, matching the whole-degree position FillMainWindow derives from tenths.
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
        // Indoor scale 0..50. FillMainWindow clamps any value outside it to the nearest end.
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
        // Wind scale 0..60, which takes the rounded gust speed.
        panWind = b.Scale("panWind", 51, "ProgressBar5", 0, 60, &ProgressBar5,
                          &Label76, "Label76", QStringLiteral("60"),
                          &Label77, "Label77", QStringLiteral("30-"),
                          &Label70, "Label70", QStringLiteral("0"));
    }

    // In each column one box goes on top and one at the bottom, and the Client box takes what is
    // left.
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
    // Only the top and bottom boxes get a height of 150; GroupBox2, GroupBox4 and GroupBox7 are
    // the Client boxes and are sized by what remains.
    for (QGroupBox* box : {GroupBox3, GroupBox6, GroupBox5, GroupBox9, GroupBox8, GroupBox11, GroupBox10})
        box->resize(box->width(), 150);

    // Ordered by the number in each box's name, 2 to 11.
    valueBoxes_ = {GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6,
                   GroupBox7, GroupBox8, GroupBox9, GroupBox10, GroupBox11};
    for (QGroupBox* box : valueBoxes_) {
        QPalette palette;
        // Each box starts with the application's Button colour as background and its WindowText
        // colour for text.
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        box->setPalette(palette);
    }
}

void TForm1::CreateMenu()
{
    // Owned by the window and installed as its menu bar.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    // Builds a submenu and names both the menu and its action. `in` must be a QMenuBar or else a
    // QMenu, because the second branch casts without checking.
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
    // `in` must be an action that owns a menu, as parent returns; its items are added to that
    // menu.
    auto item = [](QAction* in, const char* name, const QString& caption,
                   const QKeySequence& key = {}, bool checkMark = false) {
        auto* action = new QAction(caption, in->menu());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        ShareMenuShortcut(action); // also from the program's other non-modal windows
        action->setCheckable(checkMark);
        in->menu()->addAction(action);
        // A checkable item toggles itself when chosen; undo that first, so that its mark
        // changes only where its command changes it, also while it has no command.
        if (checkMark)
            QObject::connect(action, &QAction::triggered, action, [action] {
                // The blocker keeps the reverting setChecked from emitting toggled.
                QSignalBlocker block(action);
                action->setChecked(!action->isChecked());
            });
        return action;
    };
    // The separator also gets a name and the text "-", like the other menu components.
    auto separator = [](QAction* in, const char* name) {
        QAction* action = in->menu()->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        action->setText(QStringLiteral("-"));
        return action;
    };

    D1 = parent(MainMenu1, "D1", QStringLiteral("&Datei"));
    // Checkable and on F2, with the same red dot as ToolButton1.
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
    // A submenu inside "&Datei" whose three items build the ASYNOP bulletin.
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
    // Present in the menu but disabled, with no command connected.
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

    // The popup's items are plain actions, not checkable. qsthermo's command receives
    // PopupComponent, which PopupFor sets before the menu opens.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Zeichen1 = PopupMenu1->addAction(QStringLiteral("Zeichen..."));
    Zeichen1->setObjectName(QStringLiteral("Zeichen1"));
    Farben2 = PopupMenu1->addAction(QStringLiteral("Farbe..."));
    Farben2->setObjectName(QStringLiteral("Farben2"));
    qsthermo = PopupMenu1->addAction(QStringLiteral("graphische Anzeige..."));
    qsthermo->setObjectName(QStringLiteral("qsthermo"));

    // Each connection goes through OnClick, so every command runs inside the error guard.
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
    // The commands of the other windows check their program-wide pointers at click time, so the
    // item does nothing while that window does not exist.
    OnClick(Alarme1, [this] { if (alarmfrm) Alarme1Click(*Alarme1, *alarmfrm); });
    OnClick(N5xWind1, [this] { if (windx5) N5xWind1Click(*N5xWind1, *windx5); });
    OnClick(Windrose1, [this] { if (Windrose) Windrose1Click(*Windrose1, *Windrose); });
    OnClick(Mailbox1, [] { if (mailprop) Mailbox1Click(*mailprop); });
    OnClick(JETZTerstellen1, [this] { JETZTerstellen1Click(); });
    OnClick(JETZTReaderstellen1, [this] { JETZTReaderstellen1Click(); });
    OnClick(Drucken1, [this] { Drucken1Click(); });
    OnClick(ReadMe1, [this] { ReadMe1Click(); });
    OnClick(NeueDatei, [this] { NeueDateiClick(); });
    OnClick(ZeileAnh, [this] { ZeileAnhClick(); });
    OnClick(Dateieende, [this] { DateieendeClick(); });
    OnClick(ASYNOP1, [this] { ASYNOP1Click(); });
    OnClick(ClientServer1, [this] { ClientServer1Click(); });

    // Gauge, calculators, About box and explorer.
    OnClick(Quecksilber1, [this] { if (analog) Quecksilber1Click(*Quecksilber1, *analog); });
    // Passes the component the popup was opened for, together with the wind rose and its menu
    // item. The rose pointer itself may be null here.
    OnClick(qsthermo, [this] { if (analog) qsthermoClick(PopupComponent(), *analog, Windrose, Windrose1); });
    OnClick(Locator1, [this] { if (Locator) Locator1Click(*Locator, Settings); });
    OnClick(Sonne1, [] { if (frmSonne) Sonne1Click(*frmSonne); });
    OnClick(About2, [] { if (about) About2Click(*about); });
    OnClick(Explorer1, [] { if (frmExplorer) Explorer1Click(*frmExplorer); });
}

} // namespace ventolux
