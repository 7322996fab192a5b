/*
 * Tests the profile dialog Tmailprop and its name prompt the way a person would use them, with key
 * and mouse clicks, input-method commits and clipboard pastes. Each test then checks both the
 * controls and the ProfileTable the dialog edits. The fixture hands the dialog a table and a
 * scripted prompt, and records message boxes, so a test fills profiles, calls Show() and reads
 * back what Speichern, OK, Neu and Löschen wrote. Parameterised suites cover addresses longer than
 * the edit limits, the time edit's key filter, deleting at each position, and MemoLines. Table
 * profiles count from 1, combo box indices from 0.
 */
#include "reports/mailprop_dialog.h"

#include "common/print_qstring.h"

#include "platform/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace ventolux;
using platform::MessageBoxRecorder;

namespace {

// The name prompt, answered by the test instead of a person.
class ScriptedPasswordDlg : public TPasswordDlg {
public:
    // Runs no event loop. It counts the call, replaces the Password text with typed by real key
    // clicks, and returns answer at once. The field is cleared first so that a second Neu does not
    // append to the name typed for the first one.
    int exec() override
    {
        ++shown;
        // An empty QString("") is not null, so it clears the field and types nothing. A default
        // QString() skips both steps and leaves the name from the last call in place, which
        // NeuTakesAnyNameAndThePromptKeepsTheLastOne relies on.
        if (!typed.isNull()) {
            Password->clear();
            QTest::keyClicks(Password, typed);
        }
        return answer;
    }
    // Number of exec calls, so a test can tell whether Neu opened the prompt at all.
    int shown = 0;
    QString typed;
    // Result that exec reports to the dialog; set to QDialog::Rejected to act as a cancelled
    // prompt.
    int answer = QDialog::Accepted;
};

// Fills every field so that ExpectShows can catch any control left unloaded. Empfaenger is derived
// from the name, e.g. "Read" gives "Read@DL". Vor holds a line with a comma and a blank, so
// loading and storing must pass through the comma-text quoting.
ProfileRecord Record(const QString& name, const QString& betreff, const QStringList& vor, bool wieWinGT,
                     const QString& uhrzeit)
{
    ProfileRecord p;
    p.Name = name;
    p.Empfaenger = name + QStringLiteral("@DL");
    p.Absender = QStringLiteral("DL1ABC");
    p.Betreff = betreff;
    p.Vor = ToCommaText(vor);
    p.Nach = ToCommaText({QStringLiteral("73")});
    p.WieWinGT = wieWinGT;
    p.Uhrzeit = uhrzeit;
    return p;
}

class MailpropTest : public ::testing::Test {
protected:
    // Members are built in declaration order: profiles and prompt come before dialog, so both
    // exist when the dialog is constructed from them.
    MailpropTest() : dialog(profiles, prompt) {}
    // Hides the dialog before the members are destroyed, whether or not the test closed it.
    ~MailpropTest() override { dialog.hide(); }

    // Adds profiles 1 to count from a fixed list of four names, so count must not exceed 4. Odd k
    // sets WieWinGT, so profiles 1 and 3 use the first interval choice and profile 2 the daily
    // one. For k = 2 the values are "Betreff 2" and "02:30".
    void Fill(int count)
    {
        const QStringList names = {"Read", "DB0ABC", "DB0XYZ", "Wetter"};
        for (int k = 1; k <= count; ++k) {
            profiles.Add(names[k - 1]);
            profiles.Profile(k) = Record(names[k - 1], QStringLiteral("Betreff %1").arg(k),
                                         {QStringLiteral("Zeile %1").arg(k), QStringLiteral("mit, Komma")},
                                         k % 2 == 1, QStringLiteral("0%1:30").arg(k));
        }
    }
    void Show()
    {
        dialog.show();
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after a failed wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    QStringList ListEntries() const
    {
        QStringList entries;
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            entries.append(dialog.ComboBox1->itemText(i));
        return entries;
    }
    // Moves one step per key press until the current index matches. index must lie within the
    // list, otherwise the Down loop never ends.
    void Choose(int index)
    {
        // As a person does it: the arrow keys of the closed list.
        dialog.ComboBox1->setFocus();
        while (dialog.ComboBox1->currentIndex() < index)
            QTest::keyClick(dialog.ComboBox1, Qt::Key_Down);
        while (dialog.ComboBox1->currentIndex() > index)
            QTest::keyClick(dialog.ComboBox1, Qt::Key_Up);
    }
    // Compares every control with the record. The radio index is 0 for WieWinGT and 1 for the
    // daily choice, and the time edit is enabled only for the daily choice. Edit4 must still hold
    // Uhrzeit even when it is disabled.
    void ExpectShows(const ProfileRecord& p)
    {
        EXPECT_EQ(dialog.Edit1->text(), p.Empfaenger);
        EXPECT_EQ(dialog.Edit2->text(), p.Absender);
        EXPECT_EQ(dialog.Edit3->text(), p.Betreff);
        EXPECT_EQ(MemoLines(dialog.memo1), FromCommaText(p.Vor));
        EXPECT_EQ(MemoLines(dialog.memo2), FromCommaText(p.Nach));
        EXPECT_EQ(dialog.ItemIndex(), p.WieWinGT ? 0 : 1);
        EXPECT_EQ(dialog.Edit4->isEnabled(), !p.WieWinGT);
        EXPECT_EQ(dialog.Edit4->text(), p.Uhrzeit);
    }

    ProfileTable profiles;
    ScriptedPasswordDlg prompt;
    Tmailprop dialog;
    // Captures each message box the dialog opens and answers it from queued or default answers, so
    // Löschen can be confirmed or cancelled without a person.
    MessageBoxRecorder boxes;
};

// The name prompt is centred on the screen when shown, not again when it comes back from being
// minimised.
TEST(PasswordDlg, ComingBackFromMinimisedKeepsItsPlace)
{
    TPasswordDlg prompt;
    prompt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
    const QPoint centred = prompt.pos();
    // The offset only has to differ from the centred place; the ASSERT makes sure the window
    // manager really moved the prompt.
    prompt.move(centred + QPoint(-37, 23));
    QApplication::processEvents();
    const QPoint moved = prompt.pos();
    ASSERT_NE(moved, centred);
    // Minimise and restore, processing events after each state change, so the prompt gets the show
    // events a real restore would send.
    prompt.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    prompt.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    ASSERT_TRUE(prompt.isVisible() && !prompt.isMinimized());
    EXPECT_EQ(prompt.pos(), moved);
    prompt.hide();
    prompt.show();
    // An explicit hide and show, unlike a restore, counts as a new showing and centres the prompt
    // again.
    EXPECT_EQ(prompt.pos(), centred) << "a showing centres it again";
}

// A character that the input method types into the time edit (a dead key's ^, a composed é)
// is discarded as a typed one is; digits and ":" are taken, also from a longer text.
TEST_F(MailpropTest, TimeEditTakesOnlyDigitsAndColonFromTheInputMethod)
{
    dialog.Edit4->clear();
    // Each text is committed as its own input-method event. Only 7, ":", 3 and the 0 of "x0" pass,
    // so the expected result is "7:30". This shows that a commit string is filtered character by
    // character rather than refused whole.
    for (const char* text : {"7", "^", ":", "\xc3\xa9", "3", "x0"}) {
        QInputMethodEvent input;
        input.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(dialog.Edit4, &input);
    }
    EXPECT_EQ(dialog.Edit4->text(), "7:30");
}

TEST_F(MailpropTest, ControlsAndTexts)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Profile"));
    EXPECT_EQ(dialog.GroupBox1->title(), QStringLiteral("Profil wählen"));
    EXPECT_EQ(dialog.GroupBox2->title(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(dialog.Button3->text(), QStringLiteral("&Neu..."));
    EXPECT_EQ(dialog.Button4->text(), QStringLiteral("&Löschen"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.Button1->isDefault());
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(dialog.Button5->text(), QStringLiteral("&Speichern"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Absender"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Empfänger"));
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("Betreff"));
    EXPECT_EQ(dialog.Label4->text(), QStringLiteral("Kurzer Text VOR den Wetterdaten"));
    EXPECT_EQ(dialog.Label5->text(), QStringLiteral("Kurzer Text NACH den Wetterdaten"));
    EXPECT_EQ(dialog.RadioGroup1->title(), QStringLiteral("Intervall"));
    EXPECT_EQ(dialog.RadioGroup1Item0->text(), QStringLiteral("Wie WinGT-Import"));
    EXPECT_EQ(dialog.RadioGroup1Item1->text(), QStringLiteral("1x täglich um                Uhr"));
    // These limits, 9 for Edit2 and 19 for Edit1, are the ones the long-address suites type
    // against.
    EXPECT_EQ(dialog.Edit2->maxLength(), 9);
    EXPECT_EQ(dialog.Edit1->maxLength(), 19);
    EXPECT_FALSE(dialog.ComboBox1->isEditable());
    EXPECT_EQ(dialog.memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(dialog.memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The time edit is found by its object name; the long-address suites print object names in
    // their failure traces.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit4"), dialog.Edit4);
    // The time edit sits inside the interval group, next to the daily choice it belongs to.
    EXPECT_TRUE(dialog.RadioGroup1->isAncestorOf(dialog.Edit4));

    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Neues Profil"));
    EXPECT_EQ(prompt.Label1->text(), QStringLiteral("Name eingeben:"));
    EXPECT_EQ(prompt.Password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(prompt.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(prompt.CancelBtn->text(), QStringLiteral("Abbrechen"));
}

// With no profile, Speichern, Löschen and OK store nothing and no box is asked. ItemIndex still
// reports 0 and the time edit stays disabled.
TEST_F(MailpropTest, WithoutProfilesNothingIsStoredOrAsked)
{
    Show();
    EXPECT_EQ(dialog.ComboBox1->count(), 0);
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(dialog.Edit1->text().isEmpty());
    EXPECT_EQ(dialog.ItemIndex(), 0);
    EXPECT_FALSE(dialog.Edit4->isEnabled());
    QTest::keyClicks(dialog.Edit3, "Betreff");
    dialog.Button5->click();
    dialog.Button4->click();
    EXPECT_TRUE(boxes.Empty()) << "Löschen asks nothing";
    dialog.Button1->click();
    EXPECT_EQ(profiles.ProfileCount, 0);
    EXPECT_EQ(profiles.Profile(1), ProfileRecord());
    EXPECT_FALSE(dialog.isVisible());
    // Showing again with no profile loads nothing, so the typed Betreff survives the close.
    Show();
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("Betreff")) << "the controls keep what they show";
}

TEST_F(MailpropTest, ShowingListsTheProfilesAndShowsTheFirst)
{
    Fill(3);
    Show();
    EXPECT_EQ(ListEntries(), QStringList({"Read", "DB0ABC", "DB0XYZ"}));
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
    ExpectShows(profiles.Profile(1));
    // toPlainText ends every line with a break, while MemoLines drops the last break, as
    // MemoLinesTest shows.
    EXPECT_EQ(dialog.memo1->toPlainText(), QStringLiteral("Zeile 1\nmit, Komma\n")) << "each line ends in a break";

    Choose(1);
    ExpectShows(profiles.Profile(2));
    Choose(2);
    ExpectShows(profiles.Profile(3));

    // Each showing reloads the list and the first profile.
    dialog.hide();
    // Changed in the table while the dialog is hidden; the next Show must pick it up.
    profiles.Profile(1).Betreff = QStringLiteral("geändert");
    Show();
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("geändert"));
}

TEST_F(MailpropTest, ChoosingAnotherProfileDropsUnsavedChanges)
{
    Fill(2);
    Show();
    // setText only changes the control; the table is not written until Speichern or OK.
    dialog.Edit3->setText(QStringLiteral("nie gespeichert"));
    Choose(1);
    Choose(0);
    // Coming back to profile 1 reloads it from the table, so the edit made before switching is
    // gone.
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("Betreff 1"));
    EXPECT_EQ(profiles.Profile(1).Betreff, QStringLiteral("Betreff 1"));
}

TEST_F(MailpropTest, SpeichernStoresTheControlsAndStaysOpen)
{
    Fill(2);
    Show();
    Choose(1);
    dialog.Edit1->setText(QStringLiteral("ALLE@WW"));
    dialog.Edit2->clear();
    // Typed by key clicks so the 9-character limit applies: "DL1ABC-1234" has 11 characters, and
    // typing stops after "DL1ABC-12".
    QTest::keyClicks(dialog.Edit2, "DL1ABC-1234");
    dialog.Edit3->setText(QStringLiteral("Neu"));
    SetMemoLines(dialog.memo1, {"Hallo Welt", "a, b", "sag \"hi\""});
    dialog.memo2->clear();
    dialog.RadioGroup1Item1->click();
    dialog.Edit4->setText(QStringLiteral("7:30"));
    dialog.Button5->click();
    // Speichern stores without closing, unlike OK.
    EXPECT_TRUE(dialog.isVisible());

    const ProfileRecord& p = profiles.Profile(2);
    EXPECT_EQ(p.Name, QStringLiteral("DB0ABC"));
    EXPECT_EQ(p.Empfaenger, QStringLiteral("ALLE@WW"));
    EXPECT_EQ(p.Absender, QStringLiteral("DL1ABC-12")) << "the edit takes at most 9 characters";
    EXPECT_EQ(p.Betreff, QStringLiteral("Neu"));
    // Stored in comma text. Each of these lines holds a blank, a comma or a quote, so each is
    // quoted, and the inner quotes of sag "hi" are doubled.
    EXPECT_EQ(p.Vor, QStringLiteral("\"Hallo Welt\",\"a, b\",\"sag \"\"hi\"\"\""));
    // An empty memo stores a null string, not "\"\"", which would be one empty line.
    EXPECT_EQ(p.Nach, QString());
    EXPECT_FALSE(p.WieWinGT);
    EXPECT_EQ(p.Uhrzeit, QStringLiteral("7:30")) << "stored as typed";

    // Switching away and back reloads profile 2 from the table, proving that the stored comma text
    // reads back as the same lines.
    Choose(0);
    Choose(1);
    EXPECT_EQ(MemoLines(dialog.memo1), QStringList({"Hallo Welt", "a, b", "sag \"hi\""}))
        << "a line with a comma or a blank comes back as one line";
    EXPECT_TRUE(MemoLines(dialog.memo2).isEmpty());
}

// Showing a profile and pressing OK keeps every text as it was, empty lines included.
TEST_F(MailpropTest, OkWithoutChangesKeepsEveryTextsLines)
{
    const QStringList texts = {QStringLiteral("\"\""),           // one empty line
                               QStringLiteral("Hallo,"),           // a text ending in ","
                               QStringLiteral(",,"),               // three empty lines
                               QStringLiteral("a,\"\",\"\",b"),     // empty lines inside
                               QStringLiteral("a,\"\",\"\""),       // several empty lines at the end
                               QStringLiteral("\"a b\",\"\""),      // a quoted line, then an empty one
                               QString(),                          // no line at all
                               QStringLiteral("73\u00a0de\u00a0DL1ABC"), // no-break blanks stay
                               QStringLiteral("nix")};
    // 9 Vor texts times 3 Nach texts give 27 combinations. Each is shown and confirmed with OK
    // twice, so the second round reads back what the first round stored and shows whether the
    // lines survive repeated saving.
    for (const QString& vor : texts) {
        for (const QString& nach : {QString(), QStringLiteral("\"\""), QStringLiteral("73,")}) {
            // Starts each combination from a table holding only profile 1, so profile 1 is the one
            // shown.
            profiles.Clear();
            profiles.Add(QStringLiteral("Read"));
            profiles.Profile(1).Vor = vor;
            profiles.Profile(1).Nach = nach;
            const QStringList vorLines = FromCommaText(vor);
            const QStringList nachLines = FromCommaText(nach);
            for (int round = 1; round <= 2; ++round) {
                Show();
                EXPECT_EQ(MemoLines(dialog.memo1), vorLines) << vor.toStdString();
                EXPECT_EQ(MemoLines(dialog.memo2), nachLines) << nach.toStdString();
                dialog.Button1->click();
                // Compared as lines, not as raw text, because OK may write a different comma text
                // for the same lines; the exact stored form is checked only below.
                EXPECT_EQ(FromCommaText(profiles.Profile(1).Vor), vorLines)
                    << vor.toStdString() << " round " << round;
                EXPECT_EQ(FromCommaText(profiles.Profile(1).Nach), nachLines)
                    << nach.toStdString() << " round " << round;
            }
        }
    }
    // After the loop, profile 1 holds the last combination; these two texts are set again to check
    // the exact stored string.
    profiles.Profile(1).Vor = QStringLiteral("Hallo,");
    profiles.Profile(1).Nach = QStringLiteral("\"\"");
    Show();
    dialog.Button1->click();
    EXPECT_EQ(profiles.Profile(1).Vor, QStringLiteral("Hallo,")) << "the stored form comes back as it was";
    EXPECT_EQ(profiles.Profile(1).Nach, QStringLiteral("\"\""));
}

// Addresses read from the file can be longer than the edit limits; the dialog must show and store
// them unshortened.
TEST_F(MailpropTest, LongerAddressesFromTheFileAreShownAndStoredWhole)
{
    Fill(2);
    const QString empfaenger = QStringLiteral("WX@DB0XYZ.#BAY.DEU.EU"); // 21 characters
    const QString absender = QStringLiteral("DL1ABC-123");             // 10 characters
    profiles.Profile(1).Empfaenger = empfaenger;
    profiles.Profile(1).Absender = absender;
    Show();
    EXPECT_EQ(dialog.Edit1->text(), empfaenger);
    EXPECT_EQ(dialog.Edit2->text(), absender);
    // Cursor at the end without selecting, so the X would be appended.
    dialog.Edit1->end(false);
    QTest::keyClicks(dialog.Edit1, "X");
    EXPECT_EQ(dialog.Edit1->text(), empfaenger) << "typing adds nothing beyond the limit";
    dialog.Edit3->setText(QStringLiteral("nur der Betreff"));
    dialog.Button5->click();
    EXPECT_EQ(profiles.Profile(1).Empfaenger, empfaenger);
    EXPECT_EQ(profiles.Profile(1).Absender, absender);

    // Profile 2 has a short Empfaenger, so the 19-character limit applies in full again: 26 typed
    // letters leave 19.
    Choose(1);
    dialog.Edit1->clear();
    QTest::keyClicks(dialog.Edit1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRS")) << "a shorter text brings the limit back";
}

// Typing into a longer address from the file never leaves more than the edit's limit: it can
// be shortened, and a change that leaves it longer than the limit is refused.
struct LongTextCase {
    const char* name;
    // over is the stored length minus the limit, e.g. 21 - 19 = 2 for Edit1 and 10 - 9 = 1 for
    // Edit2.
    std::function<void(QLineEdit*, int over)> type; // over: characters beyond the limit
    // Computes the text the edit must show from the stored address and the limit, so one case
    // serves both edits.
    std::function<QString(const QString& stored, int limit)> expected;
};

// gtest prints a parameter through this overload; it shows the case name instead of the bytes of
// the std::function members.
void PrintTo(const LongTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongAddressTest : public MailpropTest, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongAddressTest, TypingNeverGoesBeyondTheLimit)
{
    struct Field {
        QLineEdit* edit;
        QString stored;
        int limit;
    };
    Fill(1);
    // Edit1 starts 2 characters over its limit and Edit2 1 character over, so both edits run
    // through the same keystrokes with different overhangs.
    const Field fields[] = {{dialog.Edit1, QStringLiteral("WX@DB0XYZ.#BAY.DEU.EU"), 19},
                            {dialog.Edit2, QStringLiteral("DL1ABC-123"), 9}};
    profiles.Profile(1).Empfaenger = fields[0].stored;
    profiles.Profile(1).Absender = fields[1].stored;
    Show();
    for (const Field& f : fields) {
        // Stops this test if the address was cut on loading, since every expected text is derived
        // from the whole stored value.
        ASSERT_EQ(f.edit->text(), f.stored) << "shown whole";
        f.edit->setFocus();
        // The size is cast to int because over is a plain int and may be passed straight to
        // Backspaces as a count.
        GetParam().type(f.edit, int(f.stored.size()) - f.limit);
        EXPECT_EQ(f.edit->text(), GetParam().expected(f.stored, f.limit)) << f.edit->objectName().toStdString();
    }
    // Whatever each case left in the edits must be stored exactly as shown.
    dialog.Button5->click();
    EXPECT_EQ(profiles.Profile(1).Empfaenger, fields[0].edit->text()) << "stored as shown";
    EXPECT_EQ(profiles.Profile(1).Absender, fields[1].edit->text()) << "stored as shown";
}

void Backspaces(QLineEdit* e, int count)
{
    // Puts the cursor at the end without a selection, so each backspace removes the last
    // character.
    e->end(false);
    for (int i = 0; i < count; ++i)
        QTest::keyClick(e, Qt::Key_Backspace);
}

// Each case types into a text that is over the limit and expects either a refusal (the text
// unchanged) or a change that shortens the text or leaves it at most at the limit.
INSTANTIATE_TEST_SUITE_P(
    Typing, LongAddressTest,
    ::testing::Values(
        LongTextCase{"at_the_end_adds_nothing",
                     [](QLineEdit* e, int) {
                         e->end(false);
                         QTest::keyClicks(e, "X");
                     },
                     [](const QString& s, int) { return s; }},
        LongTextCase{"after_one_backspace_adds_nothing",
                     [](QLineEdit* e, int) {
                         Backspaces(e, 1);
                         QTest::keyClicks(e, "X");
                     },
                     [](const QString& s, int) { return s.chopped(1); }},
        LongTextCase{"at_the_limit_adds_nothing",
                     [](QLineEdit* e, int over) {
                         // Removes exactly the overhang, e.g. 21 to 19 for Edit1, so the text sits
                         // at the limit and the X is refused.
                         Backspaces(e, over);
                         QTest::keyClicks(e, "X");
                     },
                     [](const QString& s, int limit) { return s.left(limit); }},
        LongTextCase{"below_the_limit_fills_up_to_it",
                     [](QLineEdit* e, int over) {
                         // One character below the limit leaves room for one more: for Edit2, 10
                         // falls to 8, X makes 9 and Y is refused.
                         Backspaces(e, over + 1);
                         QTest::keyClicks(e, "XY");
                     },
                     [](const QString& s, int limit) { return s.left(limit - 1) + "X"; }},
        LongTextCase{"delete_in_the_middle",
                     [](QLineEdit* e, int) {
                         QTest::keyClick(e, Qt::Key_Home);
                         // Deleting shortens the text even while it stays over the limit, e.g. 21
                         // to 20 characters.
                         QTest::keyClick(e, Qt::Key_Delete);
                     },
                     [](const QString& s, int) { return s.mid(1); }},
        LongTextCase{"over_a_selection_leaving_it_too_long_adds_nothing",
                     [](QLineEdit* e, int over) {
                         // Replacing over characters with one Q gives stored - over + 1 = limit +
                         // 1 characters, which is still too long, so the keystroke is refused.
                         e->setSelection(0, over);
                         QTest::keyClicks(e, "Q");
                     },
                     [](const QString& s, int) { return s; }},
        LongTextCase{"over_a_selection_leaving_it_at_the_limit_replaces_it",
                     [](QLineEdit* e, int over) {
                         // Replacing over + 1 characters with one Q gives exactly limit
                         // characters, e.g. for Edit2 a 2-character selection leaves 1 + 8 = 9.
                         e->setSelection(0, over + 1);
                         QTest::keyClicks(e, "Q");
                     },
                     [](const QString& s, int limit) { return "Q" + s.right(limit - 1); }},
        LongTextCase{"paste_after_one_backspace_adds_nothing",
                     [](QLineEdit* e, int) {
                         Backspaces(e, 1);
                         // After one backspace Edit2 is at its limit and Edit1 still over it, so
                         // the 2-character paste does not fit in either edit.
                         QApplication::clipboard()->setText(QStringLiteral("AB"));
                         QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
                     },
                     [](const QString& s, int) { return s.chopped(1); }},
        LongTextCase{"input_method_after_one_backspace_adds_nothing",
                     [](QLineEdit* e, int) {
                         Backspaces(e, 1);
                         QInputMethodEvent input;
                         input.setCommitString(QStringLiteral("Z"));
                         // A commit from the input method goes through the same length rule as a
                         // typed key.
                         QApplication::sendEvent(e, &input);
                     },
                     [](const QString& s, int) { return s.chopped(1); }},
        LongTextCase{"everything_selected_replaces_it",
                     [](QLineEdit* e, int) {
                         e->selectAll();
                         // Replacing the whole text with a short one is always allowed and brings
                         // the text under the limit.
                         QTest::keyClicks(e, "neu");
                     },
                     [](const QString&, int) { return QStringLiteral("neu"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The same keystroke into a longer address from the file has the same effect whatever came
// before it: the profile shown first, shown after a profile with still longer addresses, or
// shortened to the limit and brought back in part by an undo. It is refused every time, and
// "Speichern" stores the address as it was before the keystroke.
enum class Before { ShownFirst, AfterALongerProfile, ShortenedAndUndone };

struct Keystroke {
    const char* name;
    std::function<void(QLineEdit*)> type;
};

// The order of names must match the order of the Before values, because the enum value is the
// array index.
const char* BeforeName(Before before)
{
    static const char* const names[] = {"shown_first", "after_a_longer_profile", "shortened_and_undone"};
    return names[int(before)];
}

void PrintTo(Before before, std::ostream* os)
{
    *os << BeforeName(before);
}

void PrintTo(const Keystroke& k, std::ostream* os)
{
    *os << k.name;
}

class LongAddressKeystrokeTest : public MailpropTest,
                                 public ::testing::WithParamInterface<std::tuple<Before, Keystroke>> {};

TEST_P(LongAddressKeystrokeTest, IsRefusedWhateverCameBefore)
{
    // The structured binding takes the test's parameter tuple apart into the situation before the
    // keystroke and the keystroke itself.
    const auto& [before, keystroke] = GetParam();
    // Profile 1 has the longer addresses; the keystroke goes into profile 2 when that is shown
    // after profile 1, into profile 1 otherwise.
    Fill(2);
    profiles.Profile(1).Empfaenger = QStringLiteral("WX@DB0XYZ.#BAY.DEU.EU.ABC"); // 25 characters
    profiles.Profile(1).Absender = QStringLiteral("DL1ABC-12345");             // 12 characters
    profiles.Profile(2).Empfaenger = QStringLiteral("WX@DB0ABC.#NRW.DEU.EU");     // 21 characters
    profiles.Profile(2).Absender = QStringLiteral("DL9XYZ-123");               // 10 characters
    // k is the table profile the edits belong to when Speichern is pressed: profile 2 after
    // switching from profile 1, profile 1 otherwise.
    const int k = before == Before::AfterALongerProfile ? 2 : 1;
    Show();
    if (k == 2)
        Choose(1);

    struct Field {
        QLineEdit* edit;
        int limit;
    };
    // Edit1 and Edit2 are tested one after the other with their limits of 19 and 9; SCOPED_TRACE
    // names the edit in each failure.
    for (const Field& f : {Field{dialog.Edit1, 19}, Field{dialog.Edit2, 9}}) {
        SCOPED_TRACE(f.edit->objectName().toStdString());
        f.edit->setFocus();
        if (before == Before::ShortenedAndUndone) {
            // One character deleted at the start, the rest at the end; the undo brings back
            // the characters deleted at the end.
            const QString stored = f.edit->text();
            QTest::keyClick(f.edit, Qt::Key_Home);
            QTest::keyClick(f.edit, Qt::Key_Delete);
            // Deletes the rest down to the limit: for Edit1 of profile 1, 25 - 1 - 19 = 5
            // backspaces leave 19 characters.
            Backspaces(f.edit, int(stored.size()) - 1 - f.limit);
            ASSERT_EQ(f.edit->text().size(), f.limit);
            // A single undo restores the backspaced characters but not the deletion at the start,
            // so the text is again 1 character shorter than stored and over the limit.
            QTest::keyClick(f.edit, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(f.edit->text(), stored.mid(1));
        }
        const QString shown = f.edit->text();
        // Every keystroke case must begin over the limit, otherwise an unchanged text would not
        // show a refusal.
        ASSERT_GT(shown.size(), f.limit);
        keystroke.type(f.edit);
        EXPECT_EQ(f.edit->text(), shown);
    }
    const QString empfaenger = dialog.Edit1->text();
    const QString absender = dialog.Edit2->text();
    // A real mouse click, so Speichern is pressed through the same event path a person uses.
    QTest::mouseClick(dialog.Button5, Qt::LeftButton);
    EXPECT_EQ(profiles.Profile(k).Empfaenger, empfaenger);
    EXPECT_EQ(profiles.Profile(k).Absender, absender);
}

std::string KeystrokeCaseName(const ::testing::TestParamInfo<std::tuple<Before, Keystroke>>& info)
{
    // Joins both parts of the parameter, e.g. "shown_first_keys_at_the_end".
    return std::string(BeforeName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Typing, LongAddressKeystrokeTest,
    ::testing::Combine(
        ::testing::Values(Before::ShownFirst, Before::AfterALongerProfile, Before::ShortenedAndUndone),
        ::testing::Values(Keystroke{"keys_at_the_end",
                                    [](QLineEdit* e) {
                                        e->end(false);
                                        QTest::keyClicks(e, "XYZ");
                                    }},
                          Keystroke{"key_in_the_middle",
                                    [](QLineEdit* e) {
                                        e->setCursorPosition(4);
                                        QTest::keyClicks(e, "Y");
                                    }},
                          Keystroke{"key_over_a_selected_character",
                                    [](QLineEdit* e) {
                                        // Typing one character over one selected character keeps
                                        // the length, so the text would stay over the limit and
                                        // the keystroke is refused.
                                        e->setSelection(3, 1);
                                        QTest::keyClicks(e, "Q");
                                    }},
                          Keystroke{"paste_over_a_selected_character",
                                    [](QLineEdit* e) {
                                        e->setSelection(3, 1);
                                        // The 2-character paste over one selected character would
                                        // make the text 1 character longer.
                                        QApplication::clipboard()->setText(QStringLiteral("AB"));
                                        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
                                    }},
                          Keystroke{"input_method_over_a_selected_character",
                                    [](QLineEdit* e) {
                                        e->setSelection(3, 1);
                                        QInputMethodEvent input;
                                        input.setCommitString(QStringLiteral("Z"));
                                        QApplication::sendEvent(e, &input);
                                    }})),
    KeystrokeCaseName);

TEST_F(MailpropTest, OkStoresAndClosesAbbrechenOnlyCloses)
{
    Fill(2);
    Show();
    dialog.Edit3->setText(QStringLiteral("per OK"));
    dialog.Button1->click();
    EXPECT_FALSE(dialog.isVisible());
    // OK stores the controls into the current profile and then closes the dialog with Accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profiles.Profile(1).Betreff, QStringLiteral("per OK"));

    Show();
    dialog.Edit3->setText(QStringLiteral("gespeichert"));
    dialog.Button5->click();
    dialog.Edit3->setText(QStringLiteral("verworfen"));
    // Abbrechen drops only what has not been stored; the earlier Speichern stays in the table.
    dialog.Button2->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(profiles.Profile(1).Betreff, QStringLiteral("gespeichert"));

    Show();
    dialog.Edit3->setText(QStringLiteral("per Esc verworfen"));
    // Escape rejects the dialog like Abbrechen and stores nothing.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(profiles.Profile(1).Betreff, QStringLiteral("gespeichert"));
}

TEST_F(MailpropTest, EnterOnAFocusedButtonPressesThatButton)
{
    Fill(2);
    Show();
    dialog.Edit3->setText(QStringLiteral("verworfen"));
    dialog.Button2->setFocus();
    // Return goes to the focused Abbrechen rather than the default OK, so nothing is stored.
    QTest::keyClick(dialog.Button2, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(profiles.Profile(1).Betreff, QStringLiteral("Betreff 1"));
}

TEST_F(MailpropTest, NeuThenOkGivesTheNewProfileTheShownValues)
{
    Fill(2);
    Show();
    Choose(1);
    prompt.typed = QStringLiteral("DB0NEU");
    // Neu asks for a name and appends a record carrying only that name. It selects the new entry
    // at combo index 2 but leaves the controls showing profile 2.
    dialog.Button3->click();
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(ListEntries(), QStringList({"Read", "DB0ABC", "DB0NEU"}));
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(profiles.ProfileCount, 3);
    ProfileRecord named;
    named.Name = QStringLiteral("DB0NEU");
    EXPECT_EQ(profiles.Profile(3), named) << "only the name until it is stored";
    ExpectShows(profiles.Profile(2)); // the controls are not reloaded

    // OK stores the controls, which still show profile 2, into the new profile 3; only the name
    // differs.
    dialog.Button1->click();
    ProfileRecord expected = profiles.Profile(2);
    expected.Name = QStringLiteral("DB0NEU");
    EXPECT_EQ(profiles.Profile(3), expected);
}

TEST_F(MailpropTest, NeuThenAbbrechenKeepsTheNamedProfile)
{
    Fill(1);
    Show();
    prompt.typed = QStringLiteral("Zweites");
    dialog.Button3->click();
    // Abbrechen does not undo Neu: the name-only record stays in the table.
    dialog.Button2->click();
    EXPECT_EQ(profiles.ProfileCount, 2);
    ProfileRecord named;
    named.Name = QStringLiteral("Zweites");
    EXPECT_EQ(profiles.Profile(2), named);
}

TEST_F(MailpropTest, NeuWithCancelledPromptChangesNothing)
{
    Fill(2);
    Show();
    prompt.typed = QStringLiteral("nicht");
    // A cancelled prompt adds nothing and leaves the selection where it was.
    prompt.answer = QDialog::Rejected;
    dialog.Button3->click();
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(profiles.ProfileCount, 2);
    EXPECT_EQ(ListEntries(), QStringList({"Read", "DB0ABC"}));
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
}

TEST_F(MailpropTest, NeuTakesAnyNameAndThePromptKeepsTheLastOne)
{
    Fill(1);
    Show();
    // The prompt has no check for empty or duplicate names; both are added as they are.
    prompt.typed = QString(""); // empty, not null: typed nothing
    dialog.Button3->click();
    prompt.typed = QStringLiteral("Read");
    dialog.Button3->click();
    EXPECT_EQ(ListEntries(), QStringList({"Read", "", "Read"}));
    EXPECT_EQ(profiles.ProfileCount, 3);
    // A null typed leaves the prompt's field untouched, so the previous name "Read" is taken
    // again, as profile 4.
    prompt.typed = QString();
    dialog.Button3->click();
    EXPECT_EQ(profiles.Profile(4).Name, QStringLiteral("Read")) << "the prompt shows the name entered last";
}

TEST_F(MailpropTest, NeuWithAllHundredInUseDoesNothing)
{
    // Fills the table to MaxProfiles with name-only records; the count checks below show that this
    // limit is 100.
    for (int k = 1; k <= MaxProfiles; ++k)
        profiles.Add(QStringLiteral("P%1").arg(k));
    Show();
    EXPECT_FALSE(dialog.Button3->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses when the table is full.
    dialog.Button3Click();
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_EQ(profiles.ProfileCount, 100);
    EXPECT_EQ(dialog.ComboBox1->count(), 100);
    EXPECT_TRUE(boxes.Empty());

    // Deletes the last entry after a confirmed box, which frees one slot and enables Neu again
    // until the table is full once more.
    Choose(99);
    boxes.QueueAnswer(platform::IDOK);
    dialog.Button4->click();
    EXPECT_EQ(profiles.ProfileCount, 99);
    EXPECT_TRUE(dialog.Button3->isEnabled());
    prompt.typed = QStringLiteral("wieder 100");
    dialog.Button3->click();
    EXPECT_EQ(profiles.Profile(100).Name, QStringLiteral("wieder 100"));
    EXPECT_FALSE(dialog.Button3->isEnabled());
}

struct DeleteCase {
    const char* name;
    // Combo index of the profile to delete; remaining lists the entries expected afterwards.
    int index;
    QStringList remaining;
};

class MailpropDeleteTest : public MailpropTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(MailpropDeleteTest, DeletesAfterConfirmation)
{
    Fill(4);
    // A copy of the table taken before deleting, so each kept profile can be compared with its
    // former slot.
    const ProfileTable before = profiles;
    Show();
    Choose(GetParam().index);
    boxes.QueueAnswer(platform::IDOK);
    dialog.Button4->click();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Ausgewähltes Profil löschen?"));
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Question);

    EXPECT_EQ(ListEntries(), GetParam().remaining);
    EXPECT_EQ(profiles.ProfileCount, 3);
    // from walks the old slots and skips the deleted one. For index 1, new profiles 1, 2 and 3
    // come from old slots 1, 3 and 4.
    int from = 1;
    for (int k = 1; k <= 3; ++k, ++from) {
        if (from == GetParam().index + 1)
            ++from;
        EXPECT_EQ(profiles.Profile(k), before.Profile(from)) << "profile " << k;
    }
    // The freed last slot is reset to an empty record.
    EXPECT_EQ(profiles.Profile(4), ProfileRecord());
    // After a delete, the selection goes back to the first entry and its profile is loaded.
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
    ExpectShows(profiles.Profile(1));
}

INSTANTIATE_TEST_SUITE_P(
    Of4, MailpropDeleteTest,
    ::testing::Values(DeleteCase{"second", 1, {"Read", "DB0XYZ", "Wetter"}},
                      DeleteCase{"first", 0, {"DB0ABC", "DB0XYZ", "Wetter"}},
                      DeleteCase{"last", 3, {"Read", "DB0ABC", "DB0XYZ"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailpropTest, DeleteCancelledChangesNothing)
{
    Fill(3);
    const ProfileTable before = profiles;
    Show();
    Choose(1);
    // Cancel in the confirmation box leaves the table, the list and the selection unchanged.
    boxes.QueueAnswer(platform::IDCANCEL);
    dialog.Button4->click();
    EXPECT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(profiles.ProfileCount, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(profiles.Profile(k), before.Profile(k));
    EXPECT_EQ(ListEntries().size(), 3);
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1);
}

TEST_F(MailpropTest, DeletingTheLastProfileLeavesAnEmptyList)
{
    Fill(1);
    Show();
    // A default answer rather than a queued one, so any box the dialog asks gets OK.
    boxes.SetDefaultAnswer(platform::IDOK);
    dialog.Button4->click();
    EXPECT_EQ(profiles.ProfileCount, 0);
    EXPECT_EQ(profiles.Profile(1), ProfileRecord());
    EXPECT_EQ(dialog.ComboBox1->count(), 0);
    // The controls are not cleared when the list becomes empty.
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("Betreff 1")) << "the controls keep what they show";
    dialog.Button1->click();
    EXPECT_EQ(profiles.Profile(1), ProfileRecord()) << "OK stores nothing without a profile";
}

TEST_F(MailpropTest, IntervalChoiceEnablesTheTimeEdit)
{
    Fill(2);
    Show();
    EXPECT_EQ(dialog.ItemIndex(), 0);
    EXPECT_FALSE(dialog.Edit4->isEnabled());
    QTest::mouseClick(dialog.RadioGroup1Item1, Qt::LeftButton);
    EXPECT_EQ(dialog.ItemIndex(), 1);
    EXPECT_TRUE(dialog.Edit4->isEnabled());
    QTest::mouseClick(dialog.RadioGroup1Item0, Qt::LeftButton);
    EXPECT_FALSE(dialog.Edit4->isEnabled());
    // Loading a profile sets the interval choice, and the time edit is enabled to match it.
    Choose(1); // profile 2 has the daily choice
    EXPECT_TRUE(dialog.Edit4->isEnabled());
    Choose(0);
    EXPECT_FALSE(dialog.Edit4->isEnabled());
}

struct KeyCase {
    const char* name;
    std::function<void(QLineEdit*)> type;
    // Each case starts with the cursor at the end of "12:00".
    QString expected; // text of Edit4 after typing into "12:00"
};

class Edit4KeyTest : public MailpropTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Edit4KeyTest, OnlyDigitsColonAndBackspaceReachTheEdit)
{
    Show();
    dialog.RadioGroup1Item1->click();
    // The daily choice is clicked first so that the time edit is enabled and takes focus and keys.
    dialog.Edit4->setText(QStringLiteral("12:00"));
    dialog.Edit4->setFocus();
    dialog.Edit4->end(false);
    // The clipboard is filled for the paste case, whose expected text shows that Ctrl+V inserts
    // nothing here.
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    GetParam().type(dialog.Edit4);
    EXPECT_EQ(dialog.Edit4->text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Edit4KeyTest,
    ::testing::Values(
        KeyCase{"digits_and_colon", [](QLineEdit* e) { QTest::keyClicks(e, "7:30"); }, "12:007:30"},
        KeyCase{"letters_dropped", [](QLineEdit* e) { QTest::keyClicks(e, "Uhr abc"); }, "12:00"},
        KeyCase{"mixed", [](QLineEdit* e) { QTest::keyClicks(e, "1a.2-3 "); }, "12:00123"},
        KeyCase{"umlaut_dropped",
                [](QLineEdit* e) {
                    // Sent as a raw key event carrying its text "ü", so the filter sees a letter
                    // that has no plain key code.
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
                    QApplication::sendEvent(e, &press);
                },
                "12:00"},
        KeyCase{"backspace", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }, "12:0"},
        KeyCase{"cursor_and_delete",
                [](QLineEdit* e) {
                    // Delete at the start removes the 1, and Right passes the 2, so 9 goes in
                    // after it: "29:00". The filter checks characters only, not whether the time
                    // is valid.
                    QTest::keyClick(e, Qt::Key_Home);
                    QTest::keyClick(e, Qt::Key_Delete);
                    QTest::keyClick(e, Qt::Key_Right);
                    QTest::keyClicks(e, "9");
                },
                "29:00"},
        KeyCase{"paste_key_dropped", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }, "12:00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MemoCase {
    const char* name;
    QString text;
    QStringList lines;
};

class MemoLinesTest : public ::testing::TestWithParam<MemoCase> {};

// MemoLines splits the memo's text at line breaks. One final break ends the last line and adds no
// line, so "a\n\n" gives "a" and one empty line, and "\n" alone gives one empty line.
TEST_P(MemoLinesTest, Lines)
{
    QPlainTextEdit memo;
    memo.setPlainText(GetParam().text);
    EXPECT_EQ(MemoLines(&memo), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoLinesTest,
    ::testing::Values(MemoCase{"empty", "", {}}, MemoCase{"one", "a", {"a"}},
                      MemoCase{"final_break_not_a_line", "a\n", {"a"}},
                      MemoCase{"empty_line_kept", "a\n\nb", {"a", "", "b"}},
                      MemoCase{"two_final_breaks", "a\n\n", {"a", ""}},
                      MemoCase{"only_break", "\n", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
