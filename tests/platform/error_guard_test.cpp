/*
 * Runs handlers through Guard and Guarded, which catch whatever a handler throws and show its text
 * in one error box, then return normally. That box carries the application title as caption, an OK
 * button and the error icon. The fixture sets the title and records boxes through
 * MessageBoxRecorder. Guarded wraps a handler for use as a Qt slot and passes signal arguments
 * through, so a throwing slot ends in a box and not in the event loop. ExceptionText is checked
 * for the platform's own exceptions and for std exceptions.
 */
#include "platform/error_guard.h"
#include "platform/exception.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/rounding.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

// SetUp saves the application name and TearDown restores it through SetApplicationTitle, so the
// "Ventolux" caption expected here does not carry into later tests.
class GuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QCoreApplication::applicationName();
        SetApplicationTitle("Ventolux");
    }
    void TearDown() override { SetApplicationTitle(saved_); }

    MessageBoxRecorder boxes;

private:
    QString saved_;
};

} // namespace

// Each handler throws before it can set after, and Guard must swallow the exception. A thrown
// value that is no exception class, such as the int 42, gets the fixed text "Unbekannter Fehler".
TEST_F(GuardTest, ShowsTheExceptionTextInTheDefaultErrorBoxAndGoesOn)
{
    struct Case {
        std::function<void()> handler;
        const char* text;
    };
    const Case cases[] = {
        {[] { StrToInt("X"); }, "'X' ist kein gültiger Integerwert"},
        {[] { StrToTime("ab:cd"); }, "'ab:cd' ist keine gültige Uhrzeit"},
        {[] { ArcCos(2); }, "Ungültige Gleitkommaoperation"},
        {[] { throw EInOutError("Zugriff verweigert", 5); }, "Zugriff verweigert"},
        {[] { throw std::runtime_error("Unable to open com port"); }, "Unable to open com port"},
        {[] { throw 42; }, "Unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        bool after = false;
        EXPECT_NO_THROW(Guard([&] {
            c.handler();
            after = true;
        }));
        EXPECT_FALSE(after) << "the handler ends at the exception";
        ASSERT_EQ(boxes.Boxes().size(), 1) << c.text;
        EXPECT_EQ(boxes.Last().text.toStdString(), c.text);
        EXPECT_EQ(boxes.Last().caption.toStdString(), "Ventolux");
        EXPECT_EQ(boxes.Last().buttons, Buttons::OK);
        EXPECT_EQ(boxes.Last().icon, Icon::Error);
    }
}

TEST_F(GuardTest, AHandlerWithoutExceptionShowsNothing)
{
    int runs = 0;
    Guard([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(GuardTest, AnExceptionInsideTheBoxDoesNotEscape)
{
    // The recorder's callback throws while the box is open. Guard must keep this second exception
    // in as well, and the box is still recorded once.
    boxes.SetWhileOpen([](const RecordedBox&) { throw std::runtime_error("box failed"); });
    EXPECT_NO_THROW(Guard([] { throw Exception("first"); }));
    EXPECT_EQ(boxes.Boxes().size(), 1);
}

TEST_F(GuardTest, GuardedSlotsKeepExceptionsOutOfTheEventLoop)
{
    QTimer timer;
    timer.setSingleShot(true);
    int calls = 0;
    QObject::connect(&timer, &QTimer::timeout, Guarded([&] {
                         ++calls;
                         StrToFloat("13.4");
                     }));
    // A signal with an argument reaches the handler unchanged.
    QObject::connect(&timer, &QObject::objectNameChanged,
                     Guarded([&](const QString& name) { throw Exception(name); }));

    // setObjectName emits objectNameChanged right away, so this box is recorded before the timer
    // ever runs.
    timer.setObjectName("Neuer Name");
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text.toStdString(), "Neuer Name");

    // sendPostedEvents delivers the timer start, and the loop then waits until the single-shot
    // timeout has fired and the timer is no longer active.
    timer.start(0);
    QCoreApplication::sendPostedEvents();
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The handler ran once and stopped at StrToFloat's throw, which gave the second box.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Last().text.toStdString(), "'13.4' ist kein gültiger Gleitkommawert");
}

// ExceptionText gives an own exception's message and a std exception's what(); umlauts come back
// unchanged both ways.
TEST(ExceptionText, OwnMessageOrWhat)
{
    EXPECT_EQ(ExceptionText(EConvertError("äöü")).toStdString(), "äöü");
    EXPECT_EQ(ExceptionText(std::logic_error("plain")).toStdString(), "plain");
    EXPECT_STREQ(Exception("Gültig").what(), "Gültig");
    EXPECT_EQ(EInOutError("Datei nicht gefunden", 2).ErrorCode(), 2);
}
