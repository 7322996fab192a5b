/*
 * Checks how TForm1 is built and how it answers resizing, right clicks and the colour and font
 * dialogs. MainWindowTest loads the German translations once per suite. For each test it then
 * creates and shows a fresh form and processes events, so layouts, visibility and geometry are
 * settled before anything is read. Widgets are found by object name, the form itself as "Form1".
 * RightClick sends a context menu event and returns the component the popup was opened for;
 * Farben2 and Zeichen1 then act on that component, with WhenShown queuing the dialog's answer
 * before the modal dialog is triggered.
 */
#include "client/main_window.h"

#include "platform/translations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ventolux;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Runs once per suite, before any form exists; the German captions and shortcut texts such as
    // "Strg+I" expected below rely on it.
    static void SetUpTestSuite() { platform::LoadGermanTranslations(*qApp); }

    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        // Shown, so that isVisible tells the hidden alarm labels apart and geometry reflects the
        // laid-out window.
        form->show();
        QCoreApplication::processEvents();
    }

    template <typename T = QWidget>
    T* Find(const QString& name) const
    {
        // findChild searches only descendants, so the form's own name is checked first;
        // qobject_cast yields null if the form is not a T.
        if (form->objectName() == name)
            return qobject_cast<T*>(form.get());
        return form->findChild<T*>(name);
    }

    // Resizes the window's client area and lets the window system deliver the resize.
    void ResizeClient(int w, int h)
    {
        form->resize(w, h);
        QCoreApplication::processEvents();
    }

    // Right click on a component; returns the name of the component the popup is for.
    QString RightClick(const QString& name)
    {
        QWidget* w = Find(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        if (!w)
            return {};
        // A mouse-reason event at (1, 1) inside the widget; sendEvent delivers it synchronously,
        // so the popup's visibility can be read right after.
        const QPoint at(1, 1);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        const bool shown = form->PopupMenu1->isVisible();
        // Closed again, so the next click starts with the popup hidden.
        form->PopupMenu1->hide();
        EXPECT_TRUE(shown) << name.toStdString();
        // Empty when the form has no popup component.
        return form->PopupComponent() ? form->PopupComponent()->objectName() : QString();
    }

    std::unique_ptr<TForm1> form;
};

// Runs `action` on the dialog once its modal loop runs.
void WhenShown(QDialog* dialog, std::function<void()> action)
{
    // A zero-delay timer fires once an event loop runs, which here is the dialog's modal loop
    // started by the trigger, so this has to be set up before the trigger. Using the dialog as
    // context drops the timer if the dialog is deleted first.
    QTimer::singleShot(0, dialog, [dialog, action] {
        EXPECT_TRUE(dialog->isVisible());
        action();
    });
}

// One label's design caption, the box that contains it, and whether it starts hidden.
struct LabelCase {
    const char* name;
    const char* box;  // group box (or panel) the label lies in
    const char* text;
    bool hidden;
};

// Texts are compared literally; the alarm labels inside the value boxes are the entries that start
// hidden, while Label6 in Panel1 is shown.
const LabelCase kLabels[] = {
    {"Label1", "Panel1", "12:30:00", false}, {"Label2", "Panel1", "06.06.01", false},
    {"Label6", "Panel1", "Alarm", false}, {"Label80", "ToolBar2", "Label80", false},
    {"Label83", "ToolBar3", "Label83", false},
    {"Label5", "GroupBox3", "Aktuell", false}, {"Label14", "GroupBox3", "Hi", false},
    {"Label15", "GroupBox3", "Lo", false}, {"Label18", "GroupBox3", "ZeitHi", false},
    {"Label19", "GroupBox3", "ZeitLo", false}, {"Label16", "GroupBox3", "Alarm Hi", true},
    {"Label17", "GroupBox3", "Alarm Lo", true},
    {"Label8", "GroupBox2", "Aktuell", false}, {"Label9", "GroupBox2", "Hi", false},
    {"Label10", "GroupBox2", "Lo", false}, {"Label7", "GroupBox2", "ZeitHi", false},
    {"Label13", "GroupBox2", "ZeitLo", false}, {"Label11", "GroupBox2", "Alarm Hi", true},
    {"Label12", "GroupBox2", "Alarm Lo", true},
    {"Label37", "GroupBox6", "Local", false}, {"Label38", "GroupBox6", "Sealevel", false},
    {"Label39", "GroupBox6", "Trend", false}, {"Label40", "GroupBox6", "Vorhersage", false},
    {"Label41", "GroupBox6", "Alarm", true},
    {"Label29", "GroupBox5", "Aktuell", false}, {"Label30", "GroupBox5", "Hi", false},
    {"Label31", "GroupBox5", "Lo", false}, {"Label34", "GroupBox5", "ZeitHi", false},
    {"Label35", "GroupBox5", "ZeitLo", false}, {"Label32", "GroupBox5", "Alarm Hi", true},
    {"Label33", "GroupBox5", "Alarm Lo", true},
    {"Label22", "GroupBox4", "Aktuell", false}, {"Label23", "GroupBox4", "Hi", false},
    {"Label24", "GroupBox4", "Lo", false}, {"Label27", "GroupBox4", "ZeitHi", false},
    {"Label28", "GroupBox4", "ZeitLo", false}, {"Label25", "GroupBox4", "Alarm Hi", true},
    {"Label26", "GroupBox4", "Alarm Lo", true},
    {"Label55", "GroupBox9", "Rate", false}, {"Label56", "GroupBox9", "Gestern", false},
    {"Label57", "GroupBox9", "Total", false}, {"Label58", "GroupBox9", "seit", false},
    {"Label79", "GroupBox9", "Seit 24h", false}, {"Label64", "GroupBox9", "Alarm", true},
    {"Label46", "GroupBox8", "Aktuell", false}, {"Label49", "GroupBox8", "Hi", false},
    {"Label50", "GroupBox8", "Lo", false}, {"Label52", "GroupBox8", "ZeitHi", false},
    {"Label53", "GroupBox8", "ZeitLo", false}, {"Label51", "GroupBox8", "Alarm Hi", true},
    {"Label42", "GroupBox7", "Aktuell", false}, {"Label43", "GroupBox7", "Hi", false},
    {"Label44", "GroupBox7", "Lo", false}, {"Label47", "GroupBox7", "ZeitHi", false},
    {"Label48", "GroupBox7", "ZeitLo", false}, {"Label45", "GroupBox7", "Alarm Hi", true},
    {"Label72", "GroupBox11", "Aktuell", false}, {"Label73", "GroupBox11", "Lo", false},
    {"Label74", "GroupBox11", "ZeitLo", false}, {"Label75", "GroupBox11", "Alarm", true},
    {"Label66", "GroupBox10", "Aktuell", false}, {"Label67", "GroupBox10", "Durchschnitt", false},
    {"Label68", "GroupBox10", "Böe", false}, {"Label71", "GroupBox10", "ZeitBöe", false},
    {"Label78", "GroupBox10", "Maximum seitt 5min", false}, {"Label69", "GroupBox10", "Alarm", true},
};

TEST_F(MainWindowTest, LabelsHaveTheirInitialTextsPlacesAndVisibility)
{
    for (const LabelCase& c : kLabels) {
        SCOPED_TRACE(c.name);
        auto* label = Find<QLabel>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        // isAncestorOf lets the label sit in a nested panel inside the box.
        EXPECT_TRUE(Find(c.box)->isAncestorOf(label));
        EXPECT_EQ(label->isVisible(), !c.hidden);
    }
}

TEST_F(MainWindowTest, ValueBoxesSitInTheirColumns)
{
    struct Case {
        const char* box;
        const char* caption;
        const char* column;
    };
    const Case cases[] = {
        {"GroupBox3", "Luftfeuchtigkeit aussen", "PanelLinks"},
        {"GroupBox2", "Luftfeuchtigkeit innen", "PanelLinks"},
        {"GroupBox6", "Barometer", "PanelLinks"},
        {"GroupBox5", "Temperatur aussen", "PanelMitte"},
        {"GroupBox4", "Temperatur innen", "PanelMitte"},
        {"GroupBox9", "Regen", "PanelMitte"},
        {"GroupBox8", "Taupunkt aussen", "PanelRechts2"},
        {"GroupBox7", "Taupunkt innen", "PanelRechts2"},
        {"GroupBox11", "Windchill", "PanelRechts2"},
        {"GroupBox10", "Winde", "PanelRechts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = Find<QGroupBox>(c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), QString::fromUtf8(c.caption));
        // Each box's direct parent is its column panel.
        EXPECT_EQ(box->parentWidget()->objectName(), c.column);
    }
    // Top, middle and bottom of each column, and the columns left to right.
    auto top = [&](const char* n) { return Find(n)->geometry().top(); };
    // Within each column the boxes stack top to bottom in the order of the cases above.
    EXPECT_LT(top("GroupBox3"), top("GroupBox2"));
    EXPECT_LT(top("GroupBox2"), top("GroupBox6"));
    EXPECT_LT(top("GroupBox5"), top("GroupBox4"));
    EXPECT_LT(top("GroupBox4"), top("GroupBox9"));
    EXPECT_LT(top("GroupBox8"), top("GroupBox7"));
    EXPECT_LT(top("GroupBox7"), top("GroupBox11"));
    // QRect::bottom is top + height - 1, so the + 1 checks that GroupBox10 starts on the row right
    // after PanelRechts2 ends.
    EXPECT_EQ(Find("PanelRechts2")->geometry().bottom() + 1, top("GroupBox10"));
    EXPECT_EQ(Find("GroupBox10")->geometry().bottom(), Find("PanelRechts")->height() - 1);
    // The columns touch: PanelMitte starts where PanelLinks ends, and PanelRechts ends on Panel2's
    // last pixel column.
    EXPECT_EQ(Find("PanelLinks")->x(), 0);
    EXPECT_EQ(Find("PanelMitte")->x(), Find("PanelLinks")->width());
    EXPECT_EQ(Find("PanelRechts")->geometry().right(), Find("Panel2")->width() - 1);
}

TEST_F(MainWindowTest, BarsHaveTheirRangesAndScales)
{
    struct Case {
        const char* bar;
        const char* box;
        const char* panel;
        int panelWidth;
        int min, max;
        const char* labels[3];
        const char* texts[3];
    };
    // Each bar sits in a scale panel inside its value box, with three scale labels listed top to
    // bottom as maximum, middle and minimum; the outside temperature's middle text keeps its
    // leading spaces.
    const Case cases[] = {
        {"ProgressBar2", "GroupBox3", "panFeuchtOut", 47, 0, 100, {"Label20", "Label3", "Label21"}, {"100", "50-", "0"}},
        {"ProgressBar1", "GroupBox2", "panFeuchtIn", 31, 0, 100, {"Label59", "Label54", "Label36"}, {"100", "50-", "0"}},
        {"ProgressBar3", "GroupBox5", "PanAussenTemp", 20, -60, 60, {"Label65", "Label4", "Label63"}, {"60", "             0-", "-60"}},
        {"ProgressBar4", "GroupBox4", "panTempInnen", 20, 0, 50, {"Label62", "Label61", "Label60"}, {"50", "25-", "0"}},
        {"ProgressBar5", "GroupBox10", "panWind", 51, 0, 60, {"Label76", "Label77", "Label70"}, {"60", "30-", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        auto* bar = Find<QProgressBar>(c.bar);
        ASSERT_NE(bar, nullptr);
        auto* panel = Find(c.panel);
        auto* box = Find(c.box);
        EXPECT_EQ(bar->parentWidget(), panel);
        EXPECT_EQ(panel->parentWidget(), box);
        EXPECT_EQ(panel->width(), c.panelWidth);
        EXPECT_EQ(bar->width(), 9);
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
        EXPECT_EQ(bar->minimum(), c.min);
        EXPECT_EQ(bar->maximum(), c.max);
        // Every bar starts at its minimum, so ProgressBar3 reads -60 before any fill.
        EXPECT_EQ(bar->value(), c.min);
        // At the right edges: bar in its panel, panel in its box.
        EXPECT_EQ(bar->geometry().right(), panel->width() - 1);
        EXPECT_GE(panel->geometry().right(), box->contentsRect().right() - 1);
        int previousTop = -1;
        for (int i = 0; i < 3; ++i) {
            auto* label = Find<QLabel>(c.labels[i]);
            ASSERT_NE(label, nullptr) << c.labels[i];
            EXPECT_EQ(label->parentWidget(), panel);
            EXPECT_EQ(label->text(), c.texts[i]);
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
            EXPECT_EQ(label->font().family(), "Arial");
            EXPECT_EQ(label->font().pointSize(), 6);
            // Strictly increasing y places the labels top to bottom in listed order.
            EXPECT_GT(label->y(), previousTop);
            previousTop = label->y();
        }
    }
}

TEST_F(MainWindowTest, BandAreaWindowAndStatusBar)
{
    // The title reads inactive right after construction, matching ToolButton1 starting unchecked.
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inactive");
    EXPECT_EQ(form->size(), QSize(800, 600));
    // Available geometry leaves out areas reserved by the desktop, so centring is checked against
    // the usable part.
    const QRect desktop = form->screen()->availableGeometry();
    // Centred on the desktop (the frame of the offscreen platform may make it a little wider).
    EXPECT_EQ(form->frameGeometry().center().y(), desktop.center().y());
    EXPECT_LE(std::abs(form->frameGeometry().center().x() - desktop.center().x()), 2);
    EXPECT_EQ(form->font().pointSize(), 8);

    auto* button = Find<QToolButton>("ToolButton1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Aktiv");
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->parentWidget()->objectName(), "ToolBar1");
    EXPECT_EQ(Find("ComLed2")->parentWidget()->objectName(), "ToolBar1");
    EXPECT_EQ(Find("CoolBar1")->height(), 61);

    for (const char* name : {"Label1", "Label2"}) {
        EXPECT_EQ(Find(name)->font().pointSize(), 10) << name;
        EXPECT_TRUE(Find(name)->font().bold()) << name;
    }
    auto* shape = Find<TShape>("Shape1");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->size(), QSize(26, 13));
    EXPECT_EQ(shape->BrushColor(), QColor(0, 255, 0));
    EXPECT_EQ(shape->toolTip(), "Batterie");

    // Bands in two rows: the button and the station clock above, battery and display below.
    auto rowOf = [&](const char* name) { return Find(name)->mapTo(Find("CoolBar1"), QPoint(0, 0)).y(); };
    // Origins are mapped into CoolBar1 coordinates so that widgets in different bands can be
    // compared; a smaller y is the upper row.
    EXPECT_LT(rowOf("ToolBar1"), rowOf("ToolBar2"));
    EXPECT_LT(rowOf("Panel1"), rowOf("ToolBar3"));

    auto* image1 = Find<TImage>("Image1");
    auto* image2 = Find<TImage>("Image2");
    ASSERT_NE(image1, nullptr);
    ASSERT_NE(image2, nullptr);
    EXPECT_EQ(image2->size(), QSize(63, 48));
    EXPECT_EQ(image1->size(), QSize(63, 47));
    EXPECT_TRUE(image1->Center());
    // The forecast picture sits above the trend picture, and Image1 centres what it shows.
    EXPECT_LT(image2->y(), image1->y());
    EXPECT_EQ(Find("PanelTrend")->width(), 63);

    struct Panel {
        int width;
        const char* text;
    };
    const Panel panels[] = {{100, "ASYNOP:"}, {100, "Import: 123min"}, {100, "Read: 123min"},
                            {100, "Wetterlog: 123min"}, {100, "APRS: 1min"}, {50, "Laufzeit: 12:34"}};
    auto* bar = Find<TStatusBar>("StatusBar1");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->PanelCount(), 6);
    EXPECT_EQ(bar->height(), 19);
    // The first five panels have fixed widths; the last is only required to be at least 50 wide,
    // and the check after the loop allows 8 pixels of slack at the bar's right edge.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->PanelText(i), panels[i].text);
        if (i < 5) {
            EXPECT_EQ(bar->Panel(i)->width(), panels[i].width);
        } else {
            EXPECT_GE(bar->Panel(i)->width(), panels[i].width);
        }
    }
    // The last panel reaches to the right edge.
    EXPECT_GE(bar->Panel(5)->geometry().right(), bar->width() - 8);
}

TEST_F(MainWindowTest, NonVisualComponents)
{
    // Intervals are in milliseconds (one second, one minute, ten minutes); only the log timer is
    // enabled and running after construction.
    EXPECT_EQ(form->tmrSekunden->Interval(), 1000u);
    EXPECT_FALSE(form->tmrSekunden->Enabled());
    EXPECT_EQ(form->minutencount->Interval(), 60000u);
    EXPECT_FALSE(form->minutencount->Enabled());
    EXPECT_EQ(form->logtimer->Interval(), 600000u);
    EXPECT_TRUE(form->logtimer->Enabled());
    EXPECT_TRUE(form->logtimer->Running());
    EXPECT_FALSE(form->ClientSocket1->Active());
    EXPECT_EQ(form->FontDialog1->Font().pointSize(), 8);
    // Each non-visual component has to be findable as a named child of the form.
    for (const char* name : {"tmrSekunden", "minutencount", "logtimer", "ColorDialog1", "FontDialog1",
                             "PicTrend", "PicVorhersage", "PicNorm", "PicHover", "ClientSocket1",
                             "PopupMenu1", "MainMenu1"})
        EXPECT_NE(form->findChild<QObject*>(name), nullptr) << name;
}

// One menu item: object name, parent item, caption, shortcut in native text, and whether it is
// checkable and enabled.
struct MenuCase {
    const char* name;
    const char* in;  // parent item, "" for the menu bar
    const char* caption;
    const char* key;  // as the menu shows it
    bool checkable;
    bool enabled;
};

// Order matters: the expected children of each parent are collected from this list in order. "-"
// marks a separator, and Digital1 is the only disabled item.
const MenuCase kMenu[] = {
    {"D1", "", "&Datei", "", false, true},
    {"C1", "D1", "Aktiv", "F2", true, true},
    {"N1", "D1", "-", "", false, true},
    {"JETZTerstellen1", "D1", "JETZT Import erstellen!", "Strg+I", false, true},
    {"JETZTReaderstellen1", "D1", "JETZT Read erstellen!", "Strg+R", false, true},
    {"JETZTLogupdaten1", "D1", "JETZT Log updaten!", "Strg+L", false, true},
    {"JETZTAPRSerstellen1", "D1", "JETZT APRS erstellen!", "Strg+A", false, true},
    {"JETZTASYNOPerstellen1", "D1", "JETZT ASYNOP erstellen!", "", false, true},
    {"NeueDatei", "JETZTASYNOPerstellen1", "Neue Datei", "", false, true},
    {"ZeileAnh", "JETZTASYNOPerstellen1", "Zeile anhängen", "", false, true},
    {"Dateieende", "JETZTASYNOPerstellen1", "Dateieende", "", false, true},
    {"N2", "D1", "-", "", false, true},
    {"Drucken1", "D1", "&Drucken", "Strg+P", false, true},
    {"N3", "D1", "-", "", false, true},
    {"Beenden1", "D1", "&Beenden", "", false, true},
    {"Einstellungen1", "", "&Einstellungen", "", false, true},
    {"Allgemein1", "Einstellungen1", "Allgemein...", "", false, true},
    {"APRS1", "Einstellungen1", "APRS...", "", false, true},
    {"WinGT1", "Einstellungen1", "WinGT...", "", false, true},
    {"Log1", "Einstellungen1", "Wetterlog...", "", false, true},
    {"Mailbox1", "Einstellungen1", "Profile...", "", false, true},
    {"COMPort2", "Einstellungen1", "COM-Port...", "", false, true},
    {"Locator1", "Einstellungen1", "Locator...", "", false, true},
    {"ASYNOP1", "Einstellungen1", "ASYNOP...", "", false, true},
    {"ClientServer1", "Einstellungen1", "Client/Server...", "", false, true},
    {"Ansicht1", "", "&Ansicht", "", false, true},
    {"Alarme1", "Ansicht1", "Alarme", "", true, true},
    {"Windrose1", "Ansicht1", "Windrose", "F3", true, true},
    {"Explorer1", "Ansicht1", "Explorer", "", false, true},
    {"Sonne1", "Ansicht1", "Sonne", "", false, true},
    {"Mond1", "Ansicht1", "Mond", "", false, true},
    {"Thermometer1", "Ansicht1", "Thermometer", "", false, true},
    {"Quecksilber1", "Thermometer1", "Quecksilber", "F4", true, true},
    {"Digital1", "Thermometer1", "Digital", "", false, false},
    {"N4", "Ansicht1", "-", "", false, true},
    {"Debug1", "Ansicht1", "Debug", "", false, true},
    {"ShowComportInput1", "Debug1", "Show COM-Data", "", false, true},
    {"DumpCOMDatatofile1", "Debug1", "Dump COM-Data to file...", "", false, true},
    {"DumpComportInputtoFile1", "Debug1", "Use File as Input-Data...", "", false, true},
    {"ShowAllWeatherChkSums1", "Debug1", "Show All Weather ChkSums", "", true, true},
    {"N5xWind1", "Debug1", "5x Wind", "", true, true},
    {"About1", "", "Hilfe", "", false, true},
    {"ReadMe1", "About1", "ReadMe...", "", false, true},
    {"About2", "About1", "About...", "F1", false, true},
};

// findChildren searches recursively, so items in submenus are found too; the first match is
// returned, or null when no item has the name.
QAction* FindItem(TForm1& form, const QString& name)
{
    for (QAction* a : form.findChildren<QAction*>(name))
        return a;
    return nullptr;
}

TEST_F(MainWindowTest, MenuTreeCaptionsKeysAndMarks)
{
    // Expected children of each parent, in order.
    QMap<QString, QStringList> expectedChildren;
    // Checks caption, key, check mark and enabled state of each item; separators skip the caption
    // check.
    for (const MenuCase& c : kMenu) {
        SCOPED_TRACE(c.name);
        expectedChildren[c.in].append(c.name);
        QAction* item = FindItem(*form, c.name);
        ASSERT_NE(item, nullptr);
        const bool separator = QString(c.caption) == "-";
        EXPECT_EQ(item->isSeparator(), separator);
        if (!separator) {
            EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        }
        // NativeText renders the shortcut as the translated menu shows it, for example "Strg+P";
        // an empty key expects no shortcut.
        EXPECT_EQ(item->shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(c.key));
        EXPECT_EQ(item->isCheckable(), c.checkable);
        EXPECT_FALSE(item->isChecked());
        EXPECT_EQ(item->isEnabled(), c.enabled);
    }
    // Compares each parent's actions by object name in order: the menu bar for the empty key,
    // otherwise the parent item's submenu.
    for (auto it = expectedChildren.begin(); it != expectedChildren.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QList<QAction*> actions = it.key().isEmpty() ? form->MainMenu1->actions()
                                                      : FindItem(*form, it.key())->menu()->actions();
        QStringList names;
        for (QAction* a : actions)
            names.append(a->objectName());
        EXPECT_EQ(names, it.value());
    }
    EXPECT_FALSE(form->C1->icon().isNull());

    // The popup's three items as name=caption, in order.
    QStringList popup;
    for (QAction* a : form->PopupMenu1->actions())
        popup.append(a->objectName() + "=" + a->text());
    EXPECT_EQ(popup, (QStringList{"Zeichen1=Zeichen...", "Farben2=Farbe...", "qsthermo=graphische Anzeige..."}));
}

TEST_F(MainWindowTest, ItemsWithoutCommandChangeNothing)
{
    // These items have no command: triggering them sets no mark, keeps the title and leaves the
    // window shown.
    for (QAction* item : {form->Mond1, form->DumpComportInputtoFile1, form->Digital1}) {
        item->trigger();
        EXPECT_FALSE(item->isChecked());
    }
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inactive");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, CheckMarksOfViewItemsFollowOnlyTheirWindows)
{
    // None of the view windows exists here: choosing an item, by key or by menu, sets no mark.
    struct Case {
        QAction* item;
        int key;  // 0: chosen from the menu
    };
    // Activated so that the F3 and F4 key clicks reach the form's shortcuts.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    const Case cases[] = {{form->Alarme1, 0}, {form->Windrose1, Qt::Key_F3}, {form->Windrose1, 0},
                          {form->Quecksilber1, Qt::Key_F4}, {form->Quecksilber1, 0}, {form->N5xWind1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString() + (c.key ? " by key" : " from the menu"));
        // A fresh spy per case counts exactly one trigger, whether it came from the key or the
        // menu.
        QSignalSpy triggered(c.item, &QAction::triggered);
        if (c.key)
            QTest::keyClick(form.get(), Qt::Key(c.key));
        else
            c.item->trigger();
        EXPECT_EQ(triggered.size(), 1);
        EXPECT_FALSE(c.item->isChecked());
    }
}

TEST_F(MainWindowTest, ResizeSplitsTheClientWidthInThirds)
{
    // 616 pixels: both side columns 205, the centre the remaining 206.
    struct Case {
        int width, side, centre;
    };
    // The side columns get width / 3 rounded down and the centre gets the rest: 800 gives 266 and
    // 800 - 532 = 268, and 617 gives 205 and 207.
    for (const Case& c : {Case{616, 205, 206}, Case{800, 266, 268}, Case{615, 205, 205}, Case{617, 205, 207}}) {
        SCOPED_TRACE(c.width);
        ResizeClient(c.width, 600);
        ASSERT_EQ(form->width(), c.width);
        EXPECT_EQ(form->PanelLinks->width(), c.side);
        EXPECT_EQ(form->PanelRechts->width(), c.side);
        EXPECT_EQ(form->PanelMitte->width(), c.centre);
        EXPECT_EQ(form->PanelMitte->x(), c.side);
    }
}

TEST_F(MainWindowTest, ResizeSplitsTheColumnsInThirds)
{
    ResizeClient(616, 600);
    // The difference between form height and column client height, so the next resize gives the
    // columns exactly 443.
    const int extra = form->height() - form->PanelLinks->ClientHeight();
    ResizeClient(616, 443 + extra);
    ASSERT_EQ(form->PanelLinks->ClientHeight(), 443);
    ASSERT_EQ(form->PanelMitte->ClientHeight(), 443);
    // 443 / 3 = 147, rounded down, for the top and bottom boxes; the middle box, GroupBox2, gets
    // 443 - 294 = 149.
    EXPECT_EQ(form->GroupBox3->height(), 147);
    EXPECT_EQ(form->GroupBox6->height(), 147);
    EXPECT_EQ(form->GroupBox2->height(), 443 - 2 * 147);
    EXPECT_EQ(form->GroupBox5->height(), 147);
    EXPECT_EQ(form->GroupBox9->height(), 147);
    EXPECT_EQ(form->GroupBox10->height(), 147);

    // The right column takes the nearest whole number: 443 / 3 gives 148 there.
    SetControlHeight(form->GroupBox10, 0);
    ASSERT_EQ(form->PanelRechts2->ClientHeight(), 443);
    form->FormResize();
    // 443 / 3 = 147,67 rounds to 148, and GroupBox7 gets 443 - 147 - 296 = 0 once the wind box is
    // back at 147.
    EXPECT_EQ(form->GroupBox8->height(), 148);
    EXPECT_EQ(form->GroupBox11->height(), 148);
    EXPECT_EQ(form->GroupBox7->height(), 443 - 147 - 2 * 148);
    EXPECT_EQ(form->GroupBox10->height(), 147);
    // Read before the wind box grew: the next pass divides the 296 pixels now left.
    ASSERT_EQ(form->PanelRechts2->ClientHeight(), 296);
    form->FormResize();
    EXPECT_EQ(form->GroupBox8->height(), 99);
    EXPECT_EQ(form->GroupBox11->height(), 99);
}

TEST_F(MainWindowTest, PopupOpensForTheBoxUnderTheClick)
{
    struct Case {
        const char* clicked;
        const char* component;
    };
    // Any widget inside a value box, down to scale labels, bars, panels and pictures, resolves to
    // that box; header labels, the shape, the status bar and the form itself resolve to Form1.
    const Case cases[] = {
        {"GroupBox3", "GroupBox3"}, {"Label5", "GroupBox3"}, {"Label16", "GroupBox3"},
        {"panFeuchtOut", "GroupBox3"}, {"Label20", "GroupBox3"}, {"ProgressBar2", "GroupBox3"},
        {"Label40", "GroupBox6"}, {"PanelTrend", "GroupBox6"}, {"Image1", "GroupBox6"},
        {"Image2", "GroupBox6"}, {"Label4", "GroupBox5"}, {"Label61", "GroupBox4"},
        {"Label79", "GroupBox9"}, {"Label53", "GroupBox8"}, {"Label42", "GroupBox7"},
        {"Label74", "GroupBox11"}, {"panWind", "GroupBox10"}, {"Label70", "GroupBox10"},
        {"Label8", "GroupBox2"},
        {"Label1", "Form1"}, {"Shape1", "Form1"}, {"Label83", "Form1"},
        {"StatusBar1", "Form1"}, {"Form1", "Form1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RightClick(c.clicked), c.component) << c.clicked;
}

TEST_F(MainWindowTest, ColourRestylesOnlyTheBoxUnderThePopup)
{
    // Snapshot of the Window colour of each value box, the form and ProgressBar5, so one
    // comparison shows that only the chosen box changed.
    auto colours = [&] {
        QMap<QString, QColor> m;
        for (QGroupBox* box : form->ValueBoxes())
            m[box->objectName()] = box->palette().color(QPalette::Window);
        m["Form1"] = form->palette().color(QPalette::Window);
        m["ProgressBar5"] = form->ProgressBar5->palette().color(QPalette::Window);
        return m;
    };
    const QMap<QString, QColor> before = colours();
    const QColor red(255, 0, 0);

    ASSERT_EQ(RightClick("Label66"), "GroupBox10");
    QColor openedWith;
    WhenShown(form->ColorDialog1, [&] {
        openedWith = form->ColorDialog1->currentColor();
        form->ColorDialog1->setCurrentColor(red);
        form->ColorDialog1->accept();
    });
    // Runs the modal dialog; the queued action accepts red, which goes to GroupBox10, the
    // component of the last right click.
    form->Farben2->trigger();
    // The first opening starts from black.
    EXPECT_EQ(openedWith, QColor(Qt::black));
    QMap<QString, QColor> expected = before;
    expected["GroupBox10"] = red;
    EXPECT_EQ(colours(), expected);
    // Its labels and the scale panel behind the wind bar take the colour, the bar does not.
    for (QWidget* w : std::initializer_list<QWidget*>{form->panWind, form->Label66, form->Label70})
        EXPECT_EQ(w->palette().color(QPalette::Window), red) << w->objectName().toStdString();
    // autoFillBackground makes the scale panel paint its red Window colour.
    EXPECT_TRUE(form->panWind->autoFillBackground());

    // Cancel: nothing changes; the dialog opens with the colour chosen last.
    ASSERT_EQ(RightClick("Label29"), "GroupBox5");
    WhenShown(form->ColorDialog1, [&] {
        openedWith = form->ColorDialog1->currentColor();
        form->ColorDialog1->setCurrentColor(Qt::blue);
        form->ColorDialog1->reject();
    });
    form->Farben2->trigger();
    // After a cancel the dialog still opens with the last accepted colour, and the blue choice is
    // discarded.
    EXPECT_EQ(openedWith, red);
    EXPECT_EQ(colours(), expected);

    // Outside the boxes the dialog runs and nothing changes.
    ASSERT_EQ(RightClick("Label1"), "Form1");
    bool shown = false;
    WhenShown(form->ColorDialog1, [&] {
        shown = true;
        // The colour chosen for GroupBox10 is still where the dialog starts; accepting yellow
        // outside the boxes changes no palette.
        EXPECT_EQ(form->ColorDialog1->currentColor(), red);
        form->ColorDialog1->setCurrentColor(Qt::yellow);
        form->ColorDialog1->accept();
    });
    form->Farben2->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(colours(), expected);
}

TEST_F(MainWindowTest, FontRestylesOnlyTheBoxUnderThePopup)
{
    // The scale label's font and colour and the neighbouring box's font, captured before any
    // change so they can be compared afterwards.
    const QFont scaleFont = form->Label65->font();
    const QColor scaleColor = form->Label65->palette().color(QPalette::WindowText);
    const QFont otherFont = form->GroupBox4->font();
    const QColor red(255, 0, 0);

    ASSERT_EQ(RightClick("Label29"), "GroupBox5");
    QFont openedWith;
    WhenShown(form->FontDialog1, [&] {
        openedWith = form->FontDialog1->Font();
        QFont chosen(openedWith.family(), 14);
        chosen.setBold(true);
        form->FontDialog1->SetFont(chosen);
        form->FontDialog1->SetColor(red);
        form->FontDialog1->accept();
    });
    form->Zeichen1->trigger();
    // The first opening starts from 8 pt, not bold, normal style.
    EXPECT_EQ(openedWith.pointSize(), 8);
    EXPECT_FALSE(openedWith.bold());
    EXPECT_EQ(openedWith.style(), QFont::StyleNormal);

    EXPECT_EQ(form->GroupBox5->font().pointSize(), 14);
    EXPECT_TRUE(form->GroupBox5->font().bold());
    // The chosen colour is kept per box and applied to the box's labels as their WindowText
    // colour.
    EXPECT_EQ(form->BoxFontColor(form->GroupBox5), red);
    for (QLabel* label : {form->Label29, form->Label30, form->Label35, form->Label32}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->font().pointSize(), 14);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), red);
    }
    // The scale labels keep Arial 6 pt in the window-text colour; other boxes keep theirs.
    for (QLabel* label : {form->Label65, form->Label4, form->Label63}) {
        EXPECT_EQ(label->font(), scaleFont);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), scaleColor);
    }
    EXPECT_EQ(form->GroupBox4->font(), otherFont);
    EXPECT_EQ(form->Label22->font(), otherFont);
    EXPECT_NE(form->Label22->palette().color(QPalette::WindowText), red);

    // The dialog starts from the font of the box it is opened for.
    ASSERT_EQ(RightClick("Label35"), "GroupBox5");
    WhenShown(form->FontDialog1, [&] {
        openedWith = form->FontDialog1->Font();
        // The second opening starts from GroupBox5's own font and stored colour.
        EXPECT_EQ(form->FontDialog1->Color(), red);
        form->FontDialog1->reject();
    });
    form->Zeichen1->trigger();
    EXPECT_EQ(openedWith.pointSize(), 14);
    EXPECT_TRUE(openedWith.bold());

    // Outside the boxes: the dialog runs, OK changes nothing.
    ASSERT_EQ(RightClick("Label2"), "Form1");
    bool shown = false;
    WhenShown(form->FontDialog1, [&] {
        shown = true;
        QFont chosen = form->FontDialog1->Font();
        chosen.setPointSize(20);
        form->FontDialog1->SetFont(chosen);
        form->FontDialog1->accept();
    });
    form->Zeichen1->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->GroupBox5->font().pointSize(), 14);
    EXPECT_EQ(form->GroupBox4->font(), otherFont);
    // OK outside the boxes leaves every box and the form's own 8 pt untouched.
    EXPECT_EQ(form->font().pointSize(), 8);
}

TEST(Pictures, ListsHoldTheirSlotsAtTheirSizes)
{
    struct Case {
        const char* name;
        int width, height, count;
        QList<int> drawn;
    };
    // Built but never shown; the picture lists exist from construction.
    TForm1 form;
    const Case cases[] = {
        {"PicTrend", 32, 24, 5, {1, 2, 4}},
        {"PicVorhersage", 55, 44, 9, {1, 2, 4, 8}},
        {"PicNorm", 16, 16, 1, {0}},
        {"PicHover", 16, 16, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = form.findChild<TImageList*>(c.name);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Count(), c.count);
        // Each list holds count slots of one size. Only the slots listed in drawn contain any
        // pixel with alpha above 0, and positions outside 0 to count - 1 give a null picture.
        for (int i = 0; i < c.count; ++i) {
            const QImage image = list->Image(i);
            EXPECT_EQ(image.size(), QSize(c.width, c.height)) << i;
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_EQ(opaque > 0, c.drawn.contains(i)) << "slot " << i;
            // Transparent background: the corners stay clear.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << i;
        }
        EXPECT_TRUE(list->Picture(c.count).isNull());
        EXPECT_TRUE(list->Picture(-1).isNull());
    }
    // Centre pixel of the 16x16 slot: PicNorm reads mostly red and PicHover mostly green.
    const QColor red = form.PicNorm->Image(0).pixelColor(8, 8);
    const QColor green = form.PicHover->Image(0).pixelColor(8, 8);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    EXPECT_GT(green.green(), 150);
    EXPECT_LT(green.red(), 60);
    // The two trend arrows point opposite ways: rising ink at the top right, falling at the bottom right.
    auto inkNear = [](const QImage& image, int x0, int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 6; ++y)
            for (int x = x0; x < x0 + 6; ++x)
                n += qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    // Counts opaque pixels in 6x6 windows at (25, 1), near the top right, and at (25, 17), near
    // the bottom right of the 32x24 slots.
    EXPECT_GT(inkNear(form.PicTrend->Image(1), 25, 1), 0);
    EXPECT_EQ(inkNear(form.PicTrend->Image(1), 25, 17), 0);
    EXPECT_GT(inkNear(form.PicTrend->Image(4), 25, 17), 0);
    EXPECT_EQ(inkNear(form.PicTrend->Image(4), 25, 1), 0);
}

} // namespace
