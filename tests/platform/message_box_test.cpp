/*
 * Tests for message boxes, in two modes. In the first, a MessageBoxRecorder catches each
 * MessageBox call, records its caption, text, buttons and icon, and answers it without showing
 * anything. In the second, under RealBoxesExpected, a real QMessageBox opens, and a zero-delay
 * timer reads or closes it from inside its modal loop. The tests check the German button texts,
 * what Escape returns, which window a box stands over, and that a real box nobody expects fails
 * the test.
 */
#include "common/unexpected_boxes.h"
#include "platform/message_box.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBoxRecorder, RecordsEveryBoxAndAnswersWithTheFirstButton)
{
    MessageBoxRecorder recorder;
    struct Case {
        Buttons buttons;
        int answer;
    };
    // With nothing queued and no default answer, each box is answered with its first button: OK
    // gives IDOK, YesNo gives IDYES, RetryCancel gives IDRETRY and AbortRetryIgnore gives IDABORT.
    const Case cases[] = {{Buttons::OK, IDOK},           {Buttons::OKCancel, IDOK},
                          {Buttons::YesNo, IDYES},        {Buttons::YesNoCancel, IDYES},
                          {Buttons::RetryCancel, IDRETRY}, {Buttons::AbortRetryIgnore, IDABORT}};
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox("Text", "Read", c.buttons, Icon::Warning), c.answer);

    // Six cases give six records; index 2 is the YesNo case, and Last() is the AbortRetryIgnore
    // box.
    ASSERT_EQ(recorder.Boxes().size(), 6);
    EXPECT_EQ(recorder.Boxes()[2].buttons, Buttons::YesNo);
    EXPECT_EQ(recorder.Last().caption.toStdString(), "Read");
    EXPECT_EQ(recorder.Last().text.toStdString(), "Text");
    EXPECT_EQ(recorder.Last().icon, Icon::Warning);
}

TEST(MessageBoxRecorder, QueuedAnswersFirstThenTheDefault)
{
    MessageBoxRecorder recorder;
    // Queued answers are used in order, one per box; the default only applies once the queue is
    // empty.
    recorder.QueueAnswer(IDCANCEL);
    recorder.QueueAnswer(IDNO);
    recorder.SetDefaultAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox("a", "c", Buttons::OKCancel, Icon::None), IDCANCEL);
    EXPECT_EQ(MessageBox("b", "c", Buttons::YesNo, Icon::Question), IDNO);
    // The queue is empty by now, so the default IDCANCEL answers this box.
    EXPECT_EQ(MessageBox("c", "c", Buttons::OKCancel, Icon::None), IDCANCEL);
    recorder.SetDefaultAnswer(0);
    // A default of 0 counts as no default, so the box falls back to its first button, OK.
    EXPECT_EQ(MessageBox("d", "c", Buttons::OKCancel, Icon::None), IDOK);
}

TEST(MessageBoxRecorder, NestsAndRunsCodeWhileABoxIsOpen)
{
    MessageBoxRecorder outer;
    {
        // While the inner recorder exists it takes every box, so the outer one sees nothing.
        MessageBoxRecorder inner;
        // A timer that fires while the first box waits opens a second one.
        inner.SetWhileOpen([&](const RecordedBox& box) {
            if (box.caption == "Read")
                MessageBox("nested", "Import", Buttons::OKCancel, Icon::Error);
        });
        MessageBox("first", "Read", Buttons::OKCancel, Icon::Error);
        // Records are kept in opening order: the outer "Read" box comes first, then the box opened
        // while it waited.
        ASSERT_EQ(inner.Boxes().size(), 2);
        EXPECT_EQ(inner.Boxes()[0].caption.toStdString(), "Read");
        EXPECT_EQ(inner.Boxes()[1].caption.toStdString(), "Import");
    }
    EXPECT_TRUE(outer.Empty());
    // Once the inner recorder is destroyed, boxes go to the outer recorder again.
    MessageBox("after", "Wetterlog", Buttons::OK, Icon::None);
    EXPECT_EQ(outer.Boxes().size(), 1);
}

// The platform appends a display name set on the application to every window title
// ("Ventolux - Aktiv — Ventolux"): the title must leave it unset, so that it follows the name.
TEST(MessageBoxRecorder, TheApplicationTitleSetsNoDisplayName)
{
    // The application name is process-wide, so it is restored at the end for the tests that
    // follow.
    const QString saved = QCoreApplication::applicationName();
    SetApplicationTitle("Ventolux");
    EXPECT_EQ(ApplicationTitle().toStdString(), "Ventolux");
    QCoreApplication::setApplicationName("anders");
    // Qt returns the application name as the display name only when no display name has been set,
    // so this shows the title set none.
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "anders") << "no display name of its own";
    SetApplicationTitle(saved);
}

TEST(MessageBoxRecorder, ShowMessageBearsTheApplicationTitle)
{
    const QString saved = QCoreApplication::applicationName();
    SetApplicationTitle("Ventolux");
    MessageBoxRecorder recorder;
    // ShowMessage gives a box captioned with the application title, with only an OK button and no
    // icon.
    ShowMessage("Ungültige Eingabe");
    ASSERT_EQ(recorder.Boxes().size(), 1);
    EXPECT_EQ(recorder.Last().caption.toStdString(), "Ventolux");
    EXPECT_EQ(recorder.Last().text.toStdString(), "Ungültige Eingabe");
    EXPECT_EQ(recorder.Last().buttons, Buttons::OK);
    EXPECT_EQ(recorder.Last().icon, Icon::None);
    SetApplicationTitle(saved);
}

namespace {

// What the real box showed, captured before it is closed.
struct SeenBox {
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Clicks the button with the given text of the box that opens next, once it is shown.
void ClickWhenShown(const QString& buttonText, SeenBox& seen)
{
    // A zero-delay timer fires once the box's modal loop runs, so the active modal widget is then
    // the box itself.
    QTimer::singleShot(0, [buttonText, &seen]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no box shown";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == buttonText)
                target = b;
        }
        // A text that matches no button rejects the box, just as Escape does.
        if (target)
            target->click();
        else
            box->reject();
    });
}

} // namespace

TEST(MessageBox, RealBoxWithGermanButtons)
{
    // Real boxes are shown in this scope; without this object, a shown box fails the test, as the
    // last test checks.
    const RealBoxesExpected realBoxes;
    // The German translations give the standard buttons their German texts; "&" marks the shortcut
    // letter.
    ASSERT_TRUE(LoadGermanTranslations(*QCoreApplication::instance()));
    struct Case {
        Buttons buttons;
        const char* click;
        int answer;
        QStringList shown;
    };
    const Case cases[] = {
        {Buttons::OKCancel, "Abbrechen", IDCANCEL, {"OK", "Abbrechen"}},
        {Buttons::OKCancel, "OK", IDOK, {"OK", "Abbrechen"}},
        {Buttons::YesNo, "&Nein", IDNO, {"&Ja", "&Nein"}},
        {Buttons::YesNoCancel, "&Ja", IDYES, {"&Ja", "&Nein", "Abbrechen"}},
        {Buttons::OK, "OK", IDOK, {"OK"}},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        ClickWhenShown(c.click, seen);
        EXPECT_EQ(MessageBox("Fehler beim Schreiben", "Read", c.buttons, Icon::Error), c.answer)
            << c.click;
        EXPECT_EQ(seen.title.toStdString(), "Read");
        EXPECT_EQ(seen.text.toStdString(), "Fehler beim Schreiben");
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        // Both lists are sorted, so only the set of buttons is compared, not their order on
        // screen.
        QStringList sorted = seen.buttons, expected = c.shown;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << seen.buttons.join('|').toStdString();
    }
}

TEST(MessageBox, EscapeGivesCancelOrTheOnlyButton)
{
    const RealBoxesExpected realBoxes;
    struct Case {
        Buttons buttons;
        int answer;
    };
    // Escape yields Cancel where there is one, the single button of an OK box, and No for YesNo.
    const Case cases[] = {{Buttons::OKCancel, IDCANCEL}, {Buttons::OK, IDOK},
                          {Buttons::YesNoCancel, IDCANCEL}, {Buttons::YesNo, IDNO}};
    for (const Case& c : cases) {
        SeenBox seen;
        ClickWhenShown("(none)", seen); // rejects the box like Escape
        EXPECT_EQ(MessageBox("t", "c", c.buttons, Icon::Question), c.answer);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
    }
}

TEST(MessageBox, StandsOverTheOpenDialogElseOverTheMainWindow)
{
    const RealBoxesExpected realBoxes;
    // As right after a dialog closed: the main window is up, no window is active.
    QMainWindow main;
    // The window is shown without becoming active, so the box cannot take the active window as its
    // parent and must use the main window.
    main.setAttribute(Qt::WA_ShowWithoutActivating);
    main.show();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    SetMainWindow(&main);

    QWidget* parent = nullptr;
    // Queues a check that records the parent of the next box and closes it.
    const auto noteParentAndClose = [&parent] {
        QTimer::singleShot(0, [&parent] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            parent = box ? box->parentWidget() : nullptr;
            if (box)
                box->reject();
        });
    };
    noteParentAndClose();
    MessageBox("'abc' ist kein gültiger Integerwert", "Portello", Buttons::OK, Icon::Error);
    EXPECT_EQ(parent, &main);

    QDialog dialog(&main);
    // Runs inside dialog.exec(), while the dialog is the open modal window, so the box there
    // should stand over the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        noteParentAndClose();
        MessageBox("Ungültige Eingabe", "Warnung", Buttons::OK, Icon::Warning);
        dialog.accept();
    });
    // Reset, so a parent left over from the first box cannot pass this check.
    parent = nullptr;
    dialog.exec();
    EXPECT_EQ(parent, &dialog);
    // The main window lives on the stack, so it is unset before it is destroyed.
    SetMainWindow(nullptr);
}

// The test's own watch: a real box that nobody expects fails the test with its text and is
// closed, so that the test goes on instead of waiting for ever.
TEST(UnexpectedBoxes, FailTheTestWithTheirTextAndAreClosed)
{
    // The failure message must name the caption in quotes and then the text.
    EXPECT_NONFATAL_FAILURE(MessageBox("Socket-Fehler: Verbindung verweigert", "Ventolux", Buttons::OK, Icon::Error),
                            "unexpected box \"Ventolux\": Socket-Fehler: Verbindung verweigert");
}
