// The folder labels of the dialogs with a "Durchsuchen..." button (WinGT, weather log, APRS,
// ASYNOP): a long folder is shown shortened, the dialog keeps its size.

#include "common/print_qstring.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/timer.h"
#include "reports/aprsprop_dialog.h"
#include "reports/asynopprop_dialog.h"
#include "reports/folder_label.h"
#include "reports/logprop_dialog.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"
#include "reports/wingt_dialog.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ventolux;

// Lets gtest print a QSize as width x height, so a failed size comparison shows readable values.
inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}

namespace {

// A folder of 185 characters without a blank.
QString LongFolder()
{
    // Starting at 6 characters and adding 14 per pass gives 188 after 13 passes; cutting to 184
    // and adding a slash yields exactly 185.
    QString folder = QStringLiteral("/daten");
    while (folder.size() < 185)
        folder += QStringLiteral("/wetterstation");
    return folder.left(184) + u'/';
}

// Each nesting level of layouts answers the request of the level below in a pass of its own.
void SettleLayouts()
{
    // Ten passes leave room for several nested layout levels to settle before sizes are read.
    for (int pass = 0; pass < 10; ++pass)
        QApplication::processEvents();
}

// Runs the same checks over each dialog with a folder label; each dialog is built on first use and
// kept, so later showings reuse the same window.
class FolderLabelTest : public ::testing::Test {
protected:
    // Reaches one dialog's parts through functions, so a single list covers dialogs of different
    // types.
    struct Dialog {
        const char* name;
        std::function<QDialog*()> make;      // with the settings' folder shown
        std::function<void(const QString&)> setFolder; // into the settings
        std::function<QLabel*()> label;
        std::function<QPushButton*()> browse;
        std::function<void()> showPage; // the page with the label, where the dialog has pages
    };

    FolderLabelTest() : folder(dir.path() + "/"), settings(ProgramSettings::Defaults(folder)) {}
    // Hides each dialog that was built, before the members holding them are destroyed.
    ~FolderLabelTest() override
    {
        for (QDialog* d : {static_cast<QDialog*>(wingt.get()), static_cast<QDialog*>(log.get()),
                           static_cast<QDialog*>(aprs.get()), static_cast<QDialog*>(asynop.get())})
            if (d)
                d->hide();
    }

    // Both WinGT entries share one Twingtprop and differ only in page, label and button.
    std::vector<Dialog> Dialogs()
    {
        return {
            {"WinGT Import",
             [this] {
                 if (!wingt)
                     wingt = std::make_unique<Twingtprop>(settings, folder, nextImportTime, nextReadTime, ordner);
                 return wingt.get();
             },
             [this](const QString& f) { settings.WinGTImport = f; },
             [this] { return wingt->Label4; }, [this] { return wingt->Button1; },
             [this] { wingt->PageControl1->setCurrentIndex(0); }},
            {"WinGT Read",
             [this] {
                 if (!wingt)
                     wingt = std::make_unique<Twingtprop>(settings, folder, nextImportTime, nextReadTime, ordner);
                 return wingt.get();
             },
             [this](const QString& f) { settings.WinGTRead = f; }, [this] { return wingt->Label6; },
             [this] { return wingt->Button2; }, [this] { wingt->PageControl1->setCurrentIndex(1); }},
            {"Wetterlog",
             [this] {
                 if (!log)
                     log = std::make_unique<Tlogprop>(settings, logtimer);
                 return log.get();
             },
             [this](const QString& f) { settings.LogOrdner = f; }, [this] { return log->Label3; },
             [this] { return log->Button3; }, [] {}},
            {"APRS",
             [this] {
                 if (!aprs)
                     aprs = std::make_unique<Taprsprop>(settings, nullptr);
                 return aprs.get();
             },
             [this](const QString& f) { settings.APRSDatei = f + "aprs.txt"; }, [this] { return aprs->Label3; },
             [this] { return aprs->Button3; }, [] {}},
            {"ASYNOP",
             [this] {
                 if (!asynop)
                     asynop = std::make_unique<Tasynopprop>(settings, folder);
                 return asynop.get();
             },
             [this](const QString& f) { settings.ASYNOPDatei = f + "asynop.txt"; },
             [this] { return asynop->Label3; }, [this] { return asynop->Button3; },
             [this] { asynop->PageControl1->setCurrentIndex(0); }},
        };
    }

    // Shows the dialog with `shown` as its folder and returns the dialog's size.
    QSize ShowWith(const Dialog& d, const QString& shown)
    {
        QDialog* dialog = d.make();
        // Hiding first makes the following show a fresh showing, which refills the dialog from the
        // settings setFolder just changed.
        dialog->hide();
        d.setFolder(shown);
        dialog->show();
        // The page is switched after showing, so the label is on the visible page before the
        // exposure wait.
        d.showPage();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog)) << d.name;
        SettleLayouts();
        // The size is read only after the layouts settle, so it is the final geometry.
        return dialog->size();
    }

    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(14, 22, 40))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    ProgramSettings settings;
    QString nextImportTime = "12:00";
    QString nextReadTime = "18:45";
    Tordner ordner;
    platform::TTimer logtimer;
    std::unique_ptr<Twingtprop> wingt;
    std::unique_ptr<Tlogprop> log;
    std::unique_ptr<Taprsprop> aprs;
    std::unique_ptr<Tasynopprop> asynop;
};

// Maps both widgets into the window's coordinates and checks that the first rectangle lies wholly
// within the second.
bool Inside(const QWidget* widget, const QWidget* outer)
{
    const QRect r(widget->mapTo(outer->window(), QPoint(0, 0)), widget->size());
    const QRect o(outer->mapTo(outer->window(), QPoint(0, 0)), outer->size());
    return o.contains(r);
}

} // namespace

TEST_F(FolderLabelTest, ALongFolderIsShownShortenedAndTheDialogKeepsItsSize)
{
    const QString longFolder = LongFolder();
    ASSERT_EQ(longFolder.size(), 185);
    for (const Dialog& d : Dialogs()) {
        const QSize size = ShowWith(d, "/daten/wetter/");
        // The dialog must neither grow nor shrink when the long folder replaces a short one.
        EXPECT_EQ(ShowWith(d, longFolder), size) << d.name;

        QLabel* label = d.label();
        QPushButton* browse = d.browse();
        // text() still holds the whole folder; only ShownText() is shortened.
        EXPECT_EQ(label->text(), longFolder) << d.name << ": the setting stays whole";
        EXPECT_TRUE(Inside(browse, browse->parentWidget())) << d.name << ": the button stays in its group";
        EXPECT_TRUE(Inside(label, label->parentWidget())) << d.name;
        EXPECT_TRUE(Inside(browse, browse->window())) << d.name;

        const auto* folderLabel = qobject_cast<const FolderLabel*>(label);
        ASSERT_NE(folderLabel, nullptr) << d.name;
        const QString shown = folderLabel->ShownText();
        EXPECT_LT(shown.size(), longFolder.size()) << d.name << ": shortened";
        // The shortened text must fit the label's contents width in the label's own font.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << d.name;
        // The start of the path is kept, and the end still shows the last folder or at least its
        // separator.
        EXPECT_TRUE(shown.startsWith("/daten/")) << d.name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("wetterstation/") || shown.endsWith("/")) << d.name;

        // The whole path in the tool tip.
        QHelpEvent help(QEvent::ToolTip, label->rect().center(), label->mapToGlobal(label->rect().center()));
        // A tool-tip help event at the label's center must make the label show the full folder.
        QApplication::sendEvent(label, &help);
        EXPECT_EQ(QToolTip::text(), longFolder) << d.name;
        // Hidden so that the next dialog's check does not read this tool tip.
        QToolTip::hideText();

        // A short folder is shown as it is.
        ShowWith(d, "/daten/wetter/");
        // Showing a short folder again must undo the shortening.
        EXPECT_EQ(folderLabel->ShownText(), "/daten/wetter/") << d.name;
    }
}

// A folder that the chooser puts there while the dialog is open does not resize it either.
TEST_F(FolderLabelTest, AFolderChosenWhileOpenKeepsTheSize)
{
    for (const Dialog& d : Dialogs()) {
        const QSize size = ShowWith(d, "/daten/wetter/");
        // The label is set directly, as the chooser would, rather than through the settings and a
        // new showing.
        d.label()->setText(LongFolder());
        SettleLayouts();
        // make() returns the dialog already built, so this reads the open dialog's size.
        EXPECT_EQ(d.make()->size(), size) << d.name;
        EXPECT_TRUE(Inside(d.browse(), d.browse()->window())) << d.name;
    }
}
