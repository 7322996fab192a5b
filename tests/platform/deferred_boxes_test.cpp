// Boxes of scheduled steps: kept while the step runs, shown after it without waiting, and not
// shown again while the same box is open.
#include "platform/error_guard.h"
#include "platform/exception.h"
#include "platform/message_box.h"

#include "common/open_boxes.h"
#include "common/unexpected_boxes.h"
#include "common/print_qstring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

class RealDeferredBoxes : public ::testing::Test {
protected:
    void SetUp() override { SetMainWindow(&main); }
    void TearDown() override
    {
        CloseAllBoxes();
        SetMainWindow(nullptr);
    }
    RealBoxesExpected realBoxes;
    QMainWindow main;
};

} // namespace

// Each MessageBox call inside RunUnattended returns IDOK at once and is held back, so the recorder
// sees nothing until the step ends. Then it gets the boxes in call order, with the repeated APRS
// box only once. The exception that ends the step comes last, captioned with the application
// title.
TEST(DeferredBoxes, KeepsTheBoxesUntilTheStepEndsAndShowsEachOnce)
{
    MessageBoxRecorder recorder;
    QStringList seenDuringStep;
    RunUnattended([&] {
        EXPECT_EQ(MessageBox("Fehler beim Erstellen der APRS-Datei", "APRS", Buttons::OKCancel, Icon::None), IDOK);
        EXPECT_EQ(MessageBox("ASYNOP-Datei konnte nicht eröffnet werden", "Fehler", Buttons::OK, Icon::Error), IDOK);
        EXPECT_EQ(MessageBox("Fehler beim Erstellen der APRS-Datei", "APRS", Buttons::OKCancel, Icon::None), IDOK);
        for (const RecordedBox& box : recorder.Boxes())
            seenDuringStep << box.caption;
        throw Exception("'ab:cd' ist keine gültige Uhrzeit");
    });
    EXPECT_TRUE(seenDuringStep.isEmpty()) << "a box was shown while the step ran";
    QStringList shown;
    for (const RecordedBox& box : recorder.Boxes())
        shown << box.caption + ": " + box.text;
    const QString title = ApplicationTitle();
    // Four messages give three entries, because the second APRS call, with the same caption and
    // text, adds none.
    EXPECT_EQ(shown, (QStringList{"APRS: Fehler beim Erstellen der APRS-Datei",
                                  "Fehler: ASYNOP-Datei konnte nicht eröffnet werden",
                                  title + ": 'ab:cd' ist keine gültige Uhrzeit"}));

    // Outside a step a box is shown at once, as before.
    recorder.Clear();
    MessageBox("Text", "Read", Buttons::OKCancel, Icon::None);
    EXPECT_EQ(recorder.Boxes().size(), 1);
}

// The inner RunUnattended returns while the outer one is still running, and at that point the
// recorder is still empty. Both boxes come out when the outer step ends, in the order they were
// called.
TEST(DeferredBoxes, NestedStepsShowTheirBoxesWhenTheOutermostEnds)
{
    MessageBoxRecorder recorder;
    RunUnattended([&] {
        RunUnattended([] { MessageBox("innen", "Wetterlog", Buttons::OKCancel, Icon::None); });
        EXPECT_TRUE(recorder.Empty());
        MessageBox("außen", "APRS", Buttons::OKCancel, Icon::None);
    });
    ASSERT_EQ(recorder.Boxes().size(), 2);
    EXPECT_EQ(recorder.Boxes()[0].caption.toStdString(), "Wetterlog");
    EXPECT_EQ(recorder.Boxes()[1].caption.toStdString(), "APRS");
}

TEST_F(RealDeferredBoxes, AStepGoesOnAndTheSameFailureIsNotShownAgainWhileItsBoxIsOpen)
{
    int steps = 0;
    const auto failingStep = [&] {
        RunUnattended([&] {
            MessageBox("Fehler beim Erstellen der APRS-Datei", "APRS", Buttons::OKCancel, Icon::None);
            ++steps; // the step goes on after its box
        });
    };
    for (int i = 0; i < 5; ++i)
        failingStep();
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(OpenTexts(), QStringList{"APRS: Fehler beim Erstellen der APRS-Datei"});
    EXPECT_TRUE(BoxOpen("APRS", "Fehler beim Erstellen der APRS-Datei"));
    EXPECT_FALSE(BoxOpen("Read", "Fehler beim Erstellen der APRS-Datei"));

    // Another failure gets a box of its own.
    RunUnattended([] { MessageBox("Fehler beim erstellen oder beim Anhängen von Daten des Wetterlogs", "Wetterlog",
                                 Buttons::OKCancel, Icon::None); });
    // A different caption and text opens a second box beside the first.
    EXPECT_EQ(OpenBoxes().size(), 2);

    // Once its box is closed, the failure is shown again.
    for (QMessageBox* box : OpenBoxes())
        if (box->windowTitle() == "APRS")
            box->buttons().first()->click();
    // Lets the click on the APRS box take effect before the open boxes are counted again.
    QApplication::processEvents();
    EXPECT_EQ(OpenTexts(), QStringList{"Wetterlog: Fehler beim erstellen oder beim Anhängen von Daten des Wetterlogs"});
    EXPECT_FALSE(BoxOpen("APRS", "Fehler beim Erstellen der APRS-Datei"));
    // With the APRS box closed, the same failure opens a box again, which brings the count back to
    // 2.
    failingStep();
    EXPECT_EQ(OpenBoxes().size(), 2);
}

// The held-back box is a real modal QMessageBox parented to the fixture's main window. OKCancel
// gives it two buttons, and Icon::None becomes QMessageBox::NoIcon.
TEST_F(RealDeferredBoxes, TheBoxBelongsToTheMainWindowAndKeepsItsButtons)
{
    RunUnattended([] { MessageBox("Fehler beim Erstellen der Read-Datei", "Read", Buttons::OKCancel, Icon::None); });
    const QList<QMessageBox*> open = OpenBoxes();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->parentWidget(), &main);
    EXPECT_EQ(open[0]->buttons().size(), 2);
    EXPECT_EQ(open[0]->icon(), QMessageBox::NoIcon);
    EXPECT_TRUE(open[0]->isModal());
}

TEST_F(RealDeferredBoxes, AFailureWhoseBoxAUserCommandHasOpenIsNotShownAgain)
{
    // The user's own command waits in its box; meanwhile a tick fails the same way.
    int shownMeanwhile = -1;
    // The zero-delay timer can only fire while the MessageBox call below runs its event loop. It
    // then runs a step with the same failure and records how many boxes are open: 1 means the step
    // added none. CloseAllBoxes ends the outer box so the call can return.
    QTimer::singleShot(0, [&] {
        RunUnattended([] { MessageBox("Fehler beim Erstellen der APRS-Datei", "APRS", Buttons::OKCancel, Icon::None); });
        shownMeanwhile = int(OpenBoxes().size());
        CloseAllBoxes();
    });
    MessageBox("Fehler beim Erstellen der APRS-Datei", "APRS", Buttons::OKCancel, Icon::None);
    EXPECT_EQ(shownMeanwhile, 1);
}
