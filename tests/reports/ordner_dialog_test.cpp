/*
 * Tests the folder chooser dialog with Qt and GoogleTest. The fixture builds a temporary tree with
 * two nested folders and keeps one dialog for all cases of a test. Tests set a start folder, pick
 * folders in the tree through its QFileSystemModel, switch volumes in the combo box and run the
 * modal ChooseFolder call. Choose only moves the tree's current index, so Directory() is expected
 * to follow the tree's selection. Modal runs are answered from a zero-delay timer that is queued
 * before ChooseFolder enters its event loop and fires inside it.
 */
#include "common/print_qstring.h"
#include "reports/ordner_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <ostream>

using namespace ventolux;

namespace {

class OrdnerTest : public ::testing::Test {
protected:
    // dir is declared before folder, so dir.path() is ready when folder is built; mkpath creates
    // both levels in one call.
    OrdnerTest() : folder(dir.path()) { QDir(folder).mkpath("Daten/Wetter"); }

    void Choose(const QString& path)
    {
        // The tree's model turns a path into an index, and setting the current index stands in for
        // a user's click.
        auto* model = qobject_cast<QFileSystemModel*>(ordner.DirectoryListBox1->model());
        ordner.DirectoryListBox1->setCurrentIndex(model->index(path));
    }

    QTemporaryDir dir;
    QString folder;
    Tordner ordner;
};

TEST_F(OrdnerTest, StartsAtTheFolderOrItsNearestExistingParent)
{
    struct Case {
        QString given;
        QString current;
    };
    // A trailing slash is dropped. Missing levels fall back to the nearest existing parent:
    // neither "fehlt" nor "auch" exists, so the dialog starts at Daten. Empty and relative paths
    // end at the root.
    const Case cases[] = {
        {folder + "/Daten/Wetter/", folder + "/Daten/Wetter"},
        {folder + "/Daten/Wetter", folder + "/Daten/Wetter"},
        {folder + "/Daten/fehlt/auch/", folder + "/Daten"},
        {"/", "/"},
        {"", "/"},
        {"relativ/ordner", "/"},
    };
    for (const Case& c : cases) {
        ordner.SetDirectory(c.given);
        // qPrintable puts the given path into the failure message.
        EXPECT_EQ(ordner.Directory(), c.current) << qPrintable(c.given);
    }
}

TEST_F(OrdnerTest, TheVolumesStandForTheDrives)
{
    EXPECT_EQ(ordner.windowTitle(), "Ordner wählen...");
    QStringList roots;
    for (int i = 0; i < ordner.DriveComboBox1->count(); ++i)
        roots << ordner.DriveComboBox1->itemText(i);
    EXPECT_TRUE(roots.contains("/"));
    // Where the mount table does not know the folder's volume (a chroot), "/" holds it.
    QString volume = QStorageInfo(folder).rootPath();
    if (volume.isEmpty())
        volume = "/";
    EXPECT_TRUE(roots.contains(volume));

    // The volume that holds the folder is chosen; choosing a volume goes to its root.
    ordner.SetDirectory(folder + "/Daten");
    EXPECT_EQ(ordner.DriveComboBox1->currentText(), volume);
    // The change handler is called directly after the index is set, so the test does not depend on
    // a signal connection.
    ordner.DriveComboBox1->setCurrentIndex(roots.indexOf("/"));
    ordner.DriveComboBox1Change();
    EXPECT_EQ(ordner.Directory(), "/");
}

TEST_F(OrdnerTest, TheChosenFolderHasNoTrailingSlashExceptTheRoot)
{
    struct Case {
        QString chosen;
        QString result;
    };
    // A folder picked in the tree is reported without a trailing slash, while the root keeps its
    // single slash.
    const Case cases[] = {
        {folder + "/Daten/Wetter", folder + "/Daten/Wetter"},
        {folder + "/Daten/", folder + "/Daten"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        Choose(c.chosen);
        EXPECT_EQ(ordner.Directory(), c.result) << qPrintable(c.chosen);
    }
}

TEST_F(OrdnerTest, ChooseFolderReplacesTheTextOnOkOnly)
{
    struct Case {
        // A pointer to a button member, so each case clicks a different button of the same dialog.
        QPushButton* Tordner::*answer;
        bool accepted;
        QString text;
    };
    const Case cases[] = {
        {&Tordner::Button1, true, folder + "/Daten/Wetter"},
        {&Tordner::Button2, false, folder + "/Daten/"},
    };
    for (const Case& c : cases) {
        QString text = folder + "/Daten/";
        QString startedAt;
        // Runs once the modal loop of ChooseFolder is running. It records the starting folder,
        // picks Wetter and then closes the dialog with the case's button.
        QTimer::singleShot(0, &ordner, [&] {
            startedAt = ordner.Directory();
            Choose(folder + "/Daten/Wetter");
            (ordner.*c.answer)->click();
        });
        // Button1 accepts and writes the picked folder into text. Button2 rejects and leaves text
        // as given, trailing slash included.
        EXPECT_EQ(ChooseFolder(ordner, text), c.accepted);
        // The dialog starts at the given text with its trailing slash dropped.
        EXPECT_EQ(startedAt, folder + "/Daten");
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
