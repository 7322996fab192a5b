// The edits that take only digits (the profile's time, the two WinGT time edits, the log
// interval): what typed keys and input-method texts leave in them.

#include "common/print_qstring.h"
#include "platform/timer.h"
#include "reports/logprop_dialog.h"
#include "reports/mailprop_dialog.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"
#include "reports/wingt_dialog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ventolux;

namespace {

class DigitEditsTest : public ::testing::Test {
protected:
    DigitEditsTest()
        : folder(dir.path() + "/")
        , settings(ProgramSettings::Defaults(folder))
        , mailprop(profiles, prompt)
        , wingtprop(settings, folder, nextImportTime, nextReadTime, ordner)
        , logprop(settings, logtimer)
    {
        mailprop.RadioGroup1Item1->click(); // the time edit is enabled for the daily choice
    }

    struct Edit {
        const char* name;
        QLineEdit* edit;
        bool takesColon;
    };
    std::vector<Edit> Edits()
    {
        return {{"profile Edit4", mailprop.Edit4, true},
                {"WinGT Edit1", wingtprop.Edit1, false},
                {"WinGT Edit2", wingtprop.Edit2, false},
                {"log Edit1", logprop.Edit1, false}};
    }

    QTemporaryDir dir;
    QString folder;
    ProgramSettings settings;
    ProfileTable profiles;
    TPasswordDlg prompt;
    Tmailprop mailprop;
    QString nextImportTime = "12:00";
    QString nextReadTime = "18:45";
    Tordner ordner;
    Twingtprop wingtprop;
    platform::TTimer logtimer;
    Tlogprop logprop;
};

void Press(QLineEdit* edit, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
}

} // namespace

// A key whose text is a character that prints nothing (a soft hyphen, a zero-width or
// direction mark, a byte order mark, a private-use character) types nothing; the editing keys
// with their own control characters still edit.
TEST_F(DigitEditsTest, KeysOfCharactersThatPrintNothingTypeNothing)
{
    const char16_t invisible[] = {0x00AD, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0xFEFF, 0xE000, 0xF8FF};
    for (const Edit& e : Edits()) {
        QStringList texts;
        for (char16_t c : invisible)
            texts << QString(QChar(c));
        texts << QString::fromUcs4(U"\U000F0000"); // plane 15, private use
        for (const QString& text : texts) {
            e.edit->setText("0730");
            e.edit->end(false);
            Press(e.edit, Qt::Key_unknown, text);
            EXPECT_EQ(e.edit->text(), "0730") << e.name << ": U+" << std::hex << text.toUcs4().front();
        }

        Press(e.edit, Qt::Key_Backspace, QString(QChar(0x08)));
        EXPECT_EQ(e.edit->text(), "073") << e.name << ": Backspace";
        e.edit->home(false);
        Press(e.edit, Qt::Key_Delete, QString(QChar(0x7f)));
        EXPECT_EQ(e.edit->text(), "73") << e.name << ": Delete";
        Press(e.edit, Qt::Key_End, QString());
        QTest::keyClicks(e.edit, "5");
        EXPECT_EQ(e.edit->text(), "735") << e.name << ": End, then a digit";
    }
}

// An input method's text keeps its digits (and ":" where the edit takes it) and drops the rest.
TEST_F(DigitEditsTest, InputMethodTextKeepsItsDigits)
{
    struct Case {
        QString commit;
        QString withColon;
        QString digitsOnly;
    };
    const Case cases[] = {
        {QString::fromUtf8("07:3\u00AD0"), "07:30", "0730"},
        {QString::fromUtf8("x1\u200B2é"), "12", "12"},
        {QString::fromUtf8("\uFEFF"), "", ""},
        {QString::fromUtf8("12:00 Uhr"), "12:00", "1200"},
        {"0730", "0730", "0730"},
    };
    for (const Edit& e : Edits()) {
        for (const Case& c : cases) {
            e.edit->clear();
            QInputMethodEvent input;
            input.setCommitString(c.commit);
            QApplication::sendEvent(e.edit, &input);
            EXPECT_EQ(e.edit->text(), e.takesColon ? c.withColon : c.digitsOnly) << e.name << ": " << qPrintable(c.commit);
        }
    }
}

// A commit that replaces text before the cursor (as a compose sequence does) keeps that
// replacement with its digits.
TEST_F(DigitEditsTest, InputMethodReplacementKeepsItsPlace)
{
    for (const Edit& e : Edits()) {
        e.edit->setText("1299");
        e.edit->setCursorPosition(2);
        QInputMethodEvent input;
        input.setCommitString(QString::fromUtf8("3\u00AD4"), -1, 1);
        QApplication::sendEvent(e.edit, &input);
        EXPECT_EQ(e.edit->text(), "13499") << e.name;
    }
}
