// The locator calculator: conversion, distance, typed capitals, default buttons, take-over on OK.
#include "client/locator.h"

#include "client/locator_calc.h"
#include "platform/message_box.h"
#include "reports/program_settings.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

// Each test gets fresh settings and a dialog built on them. The recorder collects message boxes
// instead of showing them.
struct LocatorDialog : ::testing::Test
{
    ProgramSettings settings;
    std::unique_ptr<TLocator> dialog;
    platform::MessageBoxRecorder boxes;

    void SetUp() override { dialog = std::make_unique<TLocator>(settings); }

    QStringList Fields() const
    {
        return {dialog->Edit7->text(), dialog->Edit6->text(), dialog->Edit5->text(), dialog->Edit4->text()};
    }
    // Clears the recorded boxes before clicking, so the result is the text of a box shown by this
    // click, or an empty string when none was shown.
    QString Distance(const QString& own, const QString& target)
    {
        dialog->Edit3->setText(own);
        dialog->Edit1->setText(target);
        boxes.Clear();
        dialog->Button5->click();
        return boxes.Empty() ? QString() : boxes.Last().text;
    }
};

} // namespace

TEST(LocatorCalc, LetterIndexFoldsOnlyAToZ)
{
    struct Case
    {
        QChar c;
        int index;
    };
    // LetterIndex maps 'A'–'Z' and 'a'–'z' to 1–26; every other character, including digits, space
    // and umlauts, gets 27, one past Z.
    const Case cases[] = {{u'A', 1}, {u'a', 1}, {u'J', 10}, {u'x', 24}, {u'Z', 26},
                          {u'5', 27}, {u' ', 27}, {u'ä', 27}, {u'Ä', 27}};
    for (const Case& c : cases)
        EXPECT_EQ(LetterIndex(LocatorAlphabet, c.c), c.index) << int(c.c.unicode());
}

TEST(LocatorCalc, CentresOfTheSubSquares)
{
    // A worked example for JO30XP. Longitude: J (10) gives (10-1)·20-180 = 0°, 3 gives 6°, X (24)
    // gives 23·5' = 1.9167°, and half a sub-square adds 2.5', for 7.9583°. Latitude: O gives 50°,
    // 0 gives 0°, P (16) gives 15·2.5' = 0.625°, and half a sub-square adds 1.25', for 50.6458°.
    const LonLat xp = LocatorToLonLat("JO30XP");
    EXPECT_DOUBLE_EQ(xp.lon, 7.958333333333333);
    EXPECT_DOUBLE_EQ(xp.lat, 50.645833333333336);
    const LonLat xn = LocatorToLonLat("jo30xn");
    EXPECT_DOUBLE_EQ(xn.lon, 7.958333333333333);
    EXPECT_DOUBLE_EQ(xn.lat, 50.5625);
    // Not tested against the ranges: a non-letter counts as 26.
    const LonLat odd = LocatorToLonLat("Z?00AA");
    // Z gives 25 fields of 20° like any letter. The '?' in the latitude field yields 26 fields of
    // 10°, so the result is 170.02°, beyond 90° north.
    EXPECT_DOUBLE_EQ(odd.lon, 20 * 25 + 0.5 / 12 - 180);
    EXPECT_DOUBLE_EQ(odd.lat, 10 * 26 + 0.5 / 24 - 90);
}

TEST(LocatorCalc, DegreesMinutesSecondsAreSexagesimal)
{
    const DmsTexts xp = LocatorToDms("JO30XP");
    EXPECT_EQ(xp.lon, "7.57.30");
    // 50.645833° is 50° plus 38.75', which is 38'45". Parts are joined with dots and not
    // zero-padded.
    EXPECT_EQ(xp.lat, "50.38.45");
    EXPECT_EQ(LocatorToDms("JO30XN").lat, "50.33.45");
    const DmsTexts ff = LocatorToDms("FF00AA");
    EXPECT_EQ(ff.lon, "79.57.30");
    EXPECT_EQ(ff.lat, "39.58.45");
    // 0.999999° is 3599.9964", which rounds to 3600". The carry goes into the minutes and degrees,
    // giving 1.0.0 rather than 0.59.60.
    EXPECT_EQ(DmsText(0.999999), "1.0.0");
}

TEST(LocatorCalc, AndoyerDistances)
{
    const LonLat xn = LocatorToLonLat("JO30XN");
    const LonLat qm = LocatorToLonLat("JO62QM");
    const LonLat xp = LocatorToLonLat("JO30XP");
    EXPECT_NEAR(LocatorDistanceKm(xn.lon, xn.lat, qm.lon, qm.lat), 434.2222, 1e-3);
    EXPECT_NEAR(LocatorDistanceKm(xn.lon, xn.lat, xp.lon, xp.lat), 9.2701, 1e-3);
    EXPECT_EQ(LocatorDistanceKm(xn.lon, xn.lat, xn.lon, xn.lat), 0.0);
    // 57.29577951308232 is degrees per radian, so the helpers take degrees.
    EXPECT_DOUBLE_EQ(SinDeg(30), std::sin(30 / 57.29577951308232));
    EXPECT_DOUBLE_EQ(CosDeg(60), std::cos(60 / 57.29577951308232));
}

TEST(LocatorCalc, AntipodesAreHalfTheMeridianApart)
{
    EXPECT_NEAR(HalfMeridianKm(), 20003.94, 0.01);
    // AD39XK is the antipode of JO30XN.
    const LonLat xn = LocatorToLonLat("JO30XN");
    const LonLat ad = LocatorToLonLat("AD39XK");
    // AD39XK lies at (-172.0417°, -50.5625°), exactly 180° of longitude from JO30XN with the
    // latitude mirrored. Antipodes must give HalfMeridianKm itself, hence the exact comparison.
    EXPECT_DOUBLE_EQ(LocatorDistanceKm(xn.lon, xn.lat, ad.lon, ad.lat), HalfMeridianKm());
    EXPECT_DOUBLE_EQ(LocatorDistanceKm(0, 0, 180, 0), HalfMeridianKm());
    EXPECT_DOUBLE_EQ(LocatorDistanceKm(0, 90, 0, -90), HalfMeridianKm());
    // The nearest other pair of centres still takes the formula, and stays below it.
    const LonLat jj = LocatorToLonLat("JJ00AA");
    const LonLat aj = LocatorToLonLat("AJ00AA");
    const double near = LocatorDistanceKm(jj.lon, jj.lat, aj.lon, aj.lat);
    EXPECT_GT(near, 19990);
    EXPECT_LT(near, HalfMeridianKm());
}

TEST(LocatorCalc, AsynopPositionIsCutToTenthsAndPadded)
{
    // Values are cut, not rounded, to tenths: 50.5625 gives 505, and 50.6458 gives 506. Longitude
    // is padded to four digits and latitude to three. The sign is dropped, so -79.958 gives 0799
    // and -0.0208 gives 000.
    EXPECT_EQ(AsynopLatText(50.5625), "505");
    EXPECT_EQ(AsynopLatText(50.645833333333336), "506");
    EXPECT_EQ(AsynopLongText(7.958333333333333), "0079");
    EXPECT_EQ(AsynopLongText(179.958333333), "1799");
    EXPECT_EQ(AsynopLongText(-79.958333333), "0799");
    EXPECT_EQ(AsynopLatText(-0.0208), "000");
    struct Case
    {
        const char* locator;
        quint8 quadrant;
    };
    // The cases fix the quadrant by hemisphere: north-east 1, south-east 3, south-west 5,
    // north-west 7.
    const Case cases[] = {{"JO30XN", 1}, {"JA00AA", 3}, {"AJ00AA", 7}, {"FF00AA", 5},
                          {"IJ00AA", 7}, {"JI00AA", 3}, {"II00AA", 5}, {"RR99XX", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(AsynopQuadrant(c.locator), c.quadrant) << c.locator;
}

TEST_F(LocatorDialog, DesignTexts)
{
    EXPECT_EQ(dialog->windowTitle(), "Locator");
    EXPECT_EQ(dialog->Button3->text(), "zu Koordinaten");
    EXPECT_EQ(dialog->Label1->text(), "Ziellocator");
    EXPECT_EQ(dialog->Edit1->text(), "JO30XP");
    EXPECT_EQ(dialog->Button5->text(), "Entfernung");
    EXPECT_EQ(dialog->RadioButton1->text(), "Dezimal");
    EXPECT_EQ(dialog->RadioButton2->text(), "Grad.min.sec");
    EXPECT_TRUE(dialog->RadioButton2->isChecked());
    EXPECT_EQ(dialog->Button4->text(), "zu Locator");
    EXPECT_FALSE(dialog->Button4->isEnabled());
    EXPECT_EQ(dialog->Button1->text(), "OK");
    EXPECT_TRUE(dialog->Button1->isDefault());
    EXPECT_EQ(dialog->Button2->text(), "Abbrechen");
}

TEST_F(LocatorDialog, ConversionFillsTheFourFields)
{
    struct Case
    {
        const char* locator;
        QStringList fields; // Edit7, Edit6, Edit5, Edit4
    };
    // FF00AA is at -79.9583° and -39.9792°. The sign becomes a W or S after the value, and
    // decimals use a comma with up to 15 significant digits.
    const Case cases[] = {
        {"JO30XP", {"7,95833333333333 E", "50,6458333333333 N", "7.57.30 E", "50.38.45 N"}},
        {"JO30XN", {"7,95833333333333 E", "50,5625 N", "7.57.30 E", "50.33.45 N"}},
        {"FF00AA", {"79,9583333333333 W", "39,9791666666667 S", "79.57.30 W", "39.58.45 S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        dialog->Edit3->setText(c.locator);
        dialog->Button3->click();
        EXPECT_EQ(Fields(), c.fields);
        EXPECT_TRUE(boxes.Empty());
    }
}

TEST_F(LocatorDialog, TypedLettersBecomeCapitals)
{
    dialog->Edit3->clear();
    // Lower-case letters typed into the own locator end up as capitals.
    QTest::keyClicks(dialog->Edit3, "jo30xp");
    EXPECT_EQ(dialog->Edit3->text(), "JO30XP");
    dialog->Edit1->clear();
    QTest::keyClicks(dialog->Edit1, "ff00a");
    // Only a to z change.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("ä"));
    QApplication::sendEvent(dialog->Edit1, &umlaut);
    EXPECT_EQ(dialog->Edit1->text(), QString::fromUtf8("FF00Aä"));

    // Letters that an input method types go in as capitals as well.
    dialog->Edit3->clear();
    // The committed strings go in one after another. Letters from a to z become capitals, while
    // the non-ASCII letter keeps its form.
    for (const char* text : {"jo", "30", "x", "\xc3\xa9p"}) {
        QInputMethodEvent input;
        input.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(dialog->Edit3, &input);
    }
    EXPECT_EQ(dialog->Edit3->text(), QString::fromUtf8("JO30X\xc3\xa9P"));
}

TEST_F(LocatorDialog, FiveCharactersAreRefusedOnConversionOpeningAndOk)
{
    // The stored five-character locator and ASYNOP position are set so the test can check that the
    // refused take-over leaves them untouched.
    settings.MyLocator = "JO30X";
    settings.ASYNOPLat = "505";
    settings.ASYNOPLong = "080";
    dialog->Edit3->setText("JO30XP");
    dialog->Button3->click();
    const QStringList before = Fields();

    dialog->show(); // loads the five characters and converts them
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("Ungültige Eingabe"));
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_EQ(dialog->Edit3->text(), "JO30X");
    dialog->Button3->click();
    EXPECT_EQ(boxes.Boxes().size(), 2);
    // A wrong length gives a box, not an exception; the box count goes from 2 to 3 and the
    // settings stay as they were.
    TakeOverLocator(*dialog, settings);
    EXPECT_EQ(boxes.Boxes().size(), 3);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("Ungültige Eingabe"));
    EXPECT_EQ(Fields(), before);
    EXPECT_EQ(settings.MyLocator, "JO30X");
    EXPECT_EQ(settings.ASYNOPLat, "505");
    EXPECT_EQ(settings.ASYNOPLong, "080");
    EXPECT_EQ(settings.ASYNOPErdquadrant, 1);
    dialog->hide();
}

TEST_F(LocatorDialog, NonDigitIsAnInvalidIntegerAndChangesNothing)
{
    dialog->Edit3->setText("JO30XN");
    dialog->Button3->click();
    const QStringList before = Fields();
    // The 'x' sits where a digit is read as an integer, so the message quotes that character and
    // the fields keep their JO30XN values.
    dialog->Edit3->setText("JOx0XP");
    dialog->Button3->click();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("'x' ist kein gültiger Integerwert"));
    EXPECT_EQ(Fields(), before);
    EXPECT_EQ(Distance("JO30XN", "JO3?XN"), QString::fromUtf8("'?' ist kein gültiger Integerwert"));
    const ProgramSettings unchanged = settings;
    dialog->Edit3->setText("JO3 XN");
    // A non-digit in the take-over path throws instead of showing a box; the settings still
    // compare equal to the copy made before.
    EXPECT_THROW(TakeOverLocator(*dialog, settings), std::exception);
    EXPECT_EQ(settings, unchanged);
}

TEST_F(LocatorDialog, DistanceMessages)
{
    // Distances show one decimal with a comma and are cut, not rounded: 9.2701 km shows as 9,2 and
    // 434.2222 as 434,2. Zero shows as plain 0.
    EXPECT_EQ(Distance("JO30XN", "JO62QM"), "Distanz JO30XN - JO62QM: 434,2 km");
    EXPECT_EQ(Distance("JO30XN", "JO30XP"), "Distanz JO30XN - JO30XP: 9,2 km");
    EXPECT_EQ(Distance("JO30XN", "JO30XN"), "Distanz JO30XN - JO30XN: 0 km");
    EXPECT_EQ(Distance("JO30XN", "AD39XK"), "Distanz JO30XN - AD39XK: 20003,9 km");
    // A wrong length in either field: its message, and no distance.
    EXPECT_EQ(Distance("JO30XN", "JO62Q"), QString::fromUtf8("Ungültige Eingabe"));
    EXPECT_EQ(boxes.Boxes().size(), 1);
    // With both fields the wrong length, one click still shows only one box.
    Distance("JO30XNA", "JO62Q");
    EXPECT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, QString::fromUtf8("Ungültige Eingabe"));
    EXPECT_EQ(boxes.Boxes()[1].text, QString::fromUtf8("Ungültige Eingabe"));
}

TEST_F(LocatorDialog, TakeOverSetsLocatorAndAsynopPosition)
{
    struct Case
    {
        const char* locator;
        const char* lat;
        const char* lon;
        quint8 quadrant;
    };
    // Worked example for RJ90XX: the longitude is 160+18+1.9583 = 179.958°, giving 1799, and the
    // latitude 0.979° gives 009. KA00AA: the longitude 20.04° gives 0200, and the latitude
    // -89.979° gives 899, south-east, so 3. AR90AA: the longitude -161.958° gives 1619 west, and
    // the latitude 80.02° gives 800, north-west, so 7.
    const Case cases[] = {{"JO30XN", "505", "0079", 1}, {"JO30XP", "506", "0079", 1},
                          {"RJ90XX", "009", "1799", 1},  {"AR90AA", "800", "1619", 7},
                          {"FF00AA", "399", "0799", 5},  {"KA00AA", "899", "0200", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        dialog->Edit3->setText(c.locator);
        TakeOverLocator(*dialog, settings);
        EXPECT_EQ(settings.MyLocator, c.locator);
        EXPECT_EQ(settings.ASYNOPLat, c.lat);
        EXPECT_EQ(settings.ASYNOPLong, c.lon);
        EXPECT_EQ(settings.ASYNOPErdquadrant, c.quadrant);
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(LocatorDialog, OkTakesOverCancelDoesNot)
{
    settings.MyLocator = "JO30XP";
    // The zero-delay timer fires once Locator1Click() is running the dialog's event loop. Cancel
    // there must leave the stored locator and longitude as they were.
    QTimer::singleShot(0, dialog.get(), [this] {
        dialog->Edit3->setText("JO62QM");
        dialog->Button2->click();
    });
    Locator1Click(*dialog, settings);
    EXPECT_EQ(settings.MyLocator, "JO30XP");
    EXPECT_EQ(settings.ASYNOPLong, "080");

    QTimer::singleShot(0, dialog.get(), [this] {
        // Each opening reloads the own locator; the target keeps what was typed.
        EXPECT_EQ(dialog->Edit3->text(), "JO30XP");
        EXPECT_EQ(dialog->Edit6->text(), "50,6458333333333 N");
        dialog->Edit1->setText("JO30XN");
        dialog->Edit3->setText("JO62QM");
        dialog->Button1->click();
    });
    Locator1Click(*dialog, settings);
    EXPECT_EQ(settings.MyLocator, "JO62QM");
    // For JO62QM, the longitude is 0+12+1.3333+0.0417 = 13.375°, giving 0133, and the latitude is
    // 50+2+0.5+0.0208 = 52.52°, giving 525.
    EXPECT_EQ(settings.ASYNOPLat, "525");
    EXPECT_EQ(settings.ASYNOPLong, "0133");
    EXPECT_EQ(settings.ASYNOPErdquadrant, 1);
    EXPECT_EQ(dialog->Edit1->text(), "JO30XN");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(LocatorDialog, DefaultButtonFollowsTheFocus)
{
    auto defaults = [this] {
        // Builds a three-character pattern: the number of the button that is the default, with a
        // dash for each button that is not.
        return QString("%1%2%3")
            .arg(dialog->Button3->isDefault() ? "3" : "-")
            .arg(dialog->Button5->isDefault() ? "5" : "-")
            .arg(dialog->Button1->isDefault() ? "1" : "-");
    };
    dialog->Edit3Enter();
    EXPECT_EQ(defaults(), "3--");
    dialog->Edit3Exit();
    EXPECT_EQ(defaults(), "--1");
    dialog->Edit1Enter();
    EXPECT_EQ(defaults(), "-5-");
    dialog->Edit1Exit();
    EXPECT_EQ(defaults(), "--1");
    // Changing the target text makes the distance button the default even without entering the
    // field.
    dialog->Edit1->setText("JO62QM");
    EXPECT_EQ(defaults(), "-5-");
    dialog->Edit3Enter();
    dialog->Edit3->setText("JO30XN");
    dialog->Button3Click();
    EXPECT_EQ(defaults(), "--1");

    // With the real focus: Enter in the own locator converts, in the target shows the distance.
    settings.MyLocator = "JO30XN";
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_TRUE(dialog->Edit3->hasFocus());
    EXPECT_EQ(defaults(), "3--");
    dialog->Edit3->setText("JO30XP");
    // Return here presses the convert button, the default while the own locator has focus, so the
    // dialog stays open.
    QTest::keyClick(dialog->Edit3, Qt::Key_Return);
    EXPECT_EQ(dialog->Edit6->text(), "50,6458333333333 N");
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(dialog->isVisible());
    dialog->Edit1->setFocus();
    EXPECT_EQ(defaults(), "-5-");
    dialog->Edit1->setText("JO30XN");
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, "Distanz JO30XP - JO30XN: 9,2 km");
    EXPECT_TRUE(dialog->isVisible());
    dialog->hide();
}

TEST_F(LocatorDialog, ActivationAndPopupsAreNoFocusChangeForTheDefaultButton)
{
    auto defaults = [this] {
        return QString("%1%2%3")
            .arg(dialog->Button3->isDefault() ? "3" : "-")
            .arg(dialog->Button5->isDefault() ? "5" : "-")
            .arg(dialog->Button1->isDefault() ? "1" : "-");
    };
    settings.MyLocator = "JO30XN";
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ASSERT_TRUE(dialog->Edit3->hasFocus());
    EXPECT_EQ(defaults(), "3--");
    QTest::keyClick(dialog->Edit3, Qt::Key_Return); // converts; OK becomes the default
    EXPECT_EQ(defaults(), "--1");

    // Another window taken to the front and left again: the focus stayed in the own locator.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_TRUE(dialog->Edit3->hasFocus());
    EXPECT_EQ(defaults(), "--1");

    // A popup menu opened and closed over it neither.
    QMenu menu;
    menu.addAction("x");
    menu.popup(dialog->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    menu.hide();
    QApplication::processEvents();
    EXPECT_EQ(defaults(), "--1");

    // After the conversion OK is the default, so Return accepts and closes the dialog.
    QTest::keyClick(dialog->Edit3, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Empty());

    // The next opening puts the focus into the own locator again, with its default button.
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_TRUE(dialog->Edit3->hasFocus());
    EXPECT_EQ(defaults(), "3--");
    dialog->hide();
}
