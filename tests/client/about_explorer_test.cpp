// The About box, the explorer window and the read-me page shipped beside the program.
#include "client/about_box.h"
#include "client/explorer.h"

#include "platform/message_box.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ventolux;

namespace {

// Flattens an item and its descendants, depth first, into one line per item indented two spaces
// per level, so a whole tree compares as one list.
QStringList TreeLines(const QTreeWidgetItem* item, int depth = 0)
{
    QStringList lines{QString(depth * 2, u' ') + item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        lines += TreeLines(item->child(i), depth + 1);
    return lines;
}

} // namespace

// Checks texts and looks without showing the box: link labels are underlined blue with a hand
// cursor, and OK is the default button.
TEST(About, DesignTexts)
{
    QWidget main;
    Tabout box(&main, "0.2.1b");
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.size(), QSize(225, 297));
    EXPECT_EQ(box.Title->text(), "Ventolux");
    EXPECT_GE(box.Title->font().weight(), QFont::Bold);
    EXPECT_EQ(box.Label12->text(), "ReadMe");
    EXPECT_TRUE(box.Label12->font().underline());
    EXPECT_EQ(box.Label12->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(box.Label12->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.GroupBox1->title(), "Contact");
    for (QLabel* link : {box.Label1, box.Label2, box.Label7, box.Label8}) {
        SCOPED_TRACE(link->objectName().toStdString());
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(link->text().isEmpty());
    }
    EXPECT_EQ(box.Button1->text(), "OK");
    EXPECT_TRUE(box.Button1->isDefault());
}

TEST(About, VersionLineEndsEightPixelsFromTheRightAtEveryShowing)
{
    QWidget main;
    main.resize(615, 523);
    main.show();
    // A short and a long version text; the long one must widen the label past its design width yet
    // keep the right edge in place.
    for (const char* version : {"0.2.1b", "0.2.1b with a much longer version text"}) {
        SCOPED_TRACE(version);
        Tabout box(&main, version);
        // Width before the first showing, to compare with the width that showing sets.
        const int designWidth = box.Label11->width();
        QRect first;
        // Two showings of the same box must give the same label geometry, so the layout done at
        // each showing does not drift.
        for (int showing = 0; showing < 2; ++showing) {
            box.show();
            QApplication::processEvents();
            EXPECT_EQ(box.Label11->text(), QString("Version ") + version);
            // 225 is the box's width from the design test; the label must end 8 pixels inside it.
            EXPECT_EQ(box.Label11->x() + box.Label11->width(), 225 - 8);
            if (showing == 0)
                first = box.Label11->geometry();
            else
                EXPECT_EQ(box.Label11->geometry(), first);
            box.hide();
        }
        EXPECT_GT(first.width(), designWidth);
        // Centred on the main window.
        EXPECT_LE((box.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    }
}

TEST(About, OkClosesTheModalBox)
{
    QWidget main;
    Tabout box(&main, "0.2.1b");
    // The click is queued on a zero timer so that it fires once the modal loop of About2Click is
    // running.
    QTimer::singleShot(0, &box, [&] { box.Button1->click(); });
    About2Click(box);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST(ReadMe, ShippedBesideTheProgramAndFoundByBothNames)
{
    // BIN_DIR from the environment names the build output; the page must lie in its client folder.
    const QDir folder(qEnvironmentVariable("BIN_DIR") + "/client");
    ASSERT_TRUE(QFile::exists(folder.filePath("readme.htm")));
    QFile page(folder.filePath("readme.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("rorav.ini"));
    EXPECT_TRUE(text.contains("Ventolux"));
    // The program runs from its folder: "readme.htm" of the menu and "Readme.htm" of the box.
    const QString previous = QDir::currentPath();
    // The names are given relative, so the current folder is moved to the page's folder and put
    // back at the end.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QUrl expected = QUrl::fromLocalFile(folder.absoluteFilePath("readme.htm"));
    // Both spellings must resolve to the URL of the lower-case file.
    EXPECT_EQ(platform::ShellOpenUrl("readme.htm"), expected);
    EXPECT_EQ(platform::ShellOpenUrl("Readme.htm"), expected);
    // The box's links lead to files of that folder too.
    QWidget main;
    Tabout box(&main, "0.2.1b");
    for (QLabel* link : {box.Label1, box.Label2, box.Label7, box.Label8}) {
        if (link->text() == "rorav.ini")
            continue; // written at the first end of the program
        // Each other link text must resolve to a non-empty URL.
        EXPECT_FALSE(platform::ShellOpenUrl(link->text()).isEmpty()) << link->text().toStdString();
    }
    QDir::setCurrent(previous);
}

// 765 x 392 is the window's outer size, frame included.
TEST(Explorer, WindowIsSevenHundredAndSixtyFiveByThreeHundredAndNinetyTwoFrameIncluded)
{
    // The frame size is known only once the window is exposed, hence the wait before comparing.
    QWidget main;
    TfrmExplorer explorer(&main);
    explorer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&explorer));
    QApplication::processEvents();
    EXPECT_EQ(explorer.frameGeometry().size(), QSize(765, 392));
    // The client size is the outer size less whatever the frame adds on this platform.
    EXPECT_EQ(explorer.size(), QSize(765, 392) - (explorer.frameGeometry().size() - explorer.size()));
}

TEST(Explorer, FixedTreeAndLayout)
{
    QWidget main;
    TfrmExplorer explorer(&main);
    EXPECT_EQ(explorer.windowTitle(), "Weather Explorer");
    EXPECT_TRUE(explorer.windowFlags() & Qt::Tool);
    EXPECT_EQ(explorer.size(), QSize(765, 392));
    // One root, whose whole subtree is compared line by line with indentation giving the depth.
    ASSERT_EQ(explorer.TreeView1->topLevelItemCount(), 1);
    const QStringList expected = {
        "WM918/WX200",        "  Aussen",   "    Luftfeuchtigkeit", "    Temperatur", "    Taupunkt",
        "    Barometer",      "    Regen",  "    Wind",             "  Innen",        "    Luftfeuchtigkeit",
        "    Temperatut",     "    Taupunkt",
    };
    EXPECT_EQ(TreeLines(explorer.TreeView1->topLevelItem(0)), expected);
    explorer.show();
    QApplication::processEvents();
    // Widths are checked only after showing, once the splitter has laid out its widgets.
    EXPECT_EQ(explorer.TreeView1->width(), 121);
    EXPECT_EQ(explorer.Splitter1->handleWidth(), 8);
    EXPECT_EQ(explorer.Splitter1->widget(1), explorer.Bevel1);
    EXPECT_EQ(explorer.OpenDialog1->defaultSuffix(), "txt");
}

// The file dialog opened by the tool button is rejected from a zero timer that fires inside the
// dialog's own loop. Nothing in the window may change.
TEST(Explorer, CancelledFileDialogChangesNothing)
{
    QWidget main;
    TfrmExplorer explorer(&main);
    explorer.show();
    QApplication::processEvents();
    const QStringList tree = TreeLines(explorer.TreeView1->topLevelItem(0));
    const QRect geometry = explorer.geometry();
    // Records any message box raised meanwhile; none is expected.
    platform::MessageBoxRecorder boxes;
    bool ran = false;
    QTimer::singleShot(0, explorer.OpenDialog1, [&] {
        // Visibility is read inside the callback to prove the dialog was really open when it was
        // rejected.
        ran = explorer.OpenDialog1->isVisible();
        explorer.OpenDialog1->reject();
    });
    explorer.ToolButton1->click();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(explorer.OpenDialog1->isVisible());
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(TreeLines(explorer.TreeView1->topLevelItem(0)), tree);
    EXPECT_EQ(explorer.geometry(), geometry);
    EXPECT_TRUE(explorer.isVisible());
}
