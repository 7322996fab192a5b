/*
 * Tests TComTerminal, the view that shows bytes from a serial port and sends typed keys to it.
 * Table tests feed chunks to AppendBytes and compare the shown text. They cover line endings split
 * across chunks, control bytes drawn as pictures, tabs, code-page characters and wrapping at 80
 * columns. KeyBytes is checked key by key from bare events. TerminalOnALine binds the terminal to
 * a port on a socat pseudo-terminal and uses FarEnd on the other end, so received and sent bytes
 * pass through a real line.
 */
#include "platform/serial_port.h"
#include "platform/terminal_view.h"

#include "serial_pty_fixture.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using platform::TComPort;
using platform::TComTerminal;
using serialtest::FarEnd;
using serialtest::PtyPair;
using serialtest::WaitUntil;

namespace {

// Chunks go in order to one terminal, so state such as a pending CR or the current column carries
// from one chunk to the next.
struct ShowCase {
    const char* name;
    std::vector<QByteArray> chunks;
    QString text;
};

class TerminalText : public ::testing::TestWithParam<ShowCase> {};

TEST_P(TerminalText, ShowsEveryByte)
{
    TComTerminal terminal;
    for (const QByteArray& c : GetParam().chunks)
        terminal.AppendBytes(c);
    EXPECT_EQ(terminal.Text(), GetParam().text);
}

// In these rows, CR then LF in the next chunk still ends one line, while a lone CR or LF each ends
// one, so LF CR gives an empty line. Control bytes become U+2400 plus the byte, with DEL as
// U+2421. A tab after two characters pads to column 8 with six spaces. 75 x followed by 10 y wraps
// after 5 y, at column 80.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalText,
    ::testing::Values(
        ShowCase{"Printable", {QByteArray("Wetter 21,5")}, QStringLiteral("Wetter 21,5")},
        ShowCase{"CrLfEndsOneLine", {QByteArray("ab\r\ncd")}, QStringLiteral("ab\ncd")},
        ShowCase{"CrLfSplitOverChunks", {QByteArray("ab\r"), QByteArray("\ncd")},
                 QStringLiteral("ab\ncd")},
        ShowCase{"LoneCrAndLfEachEndALine", {QByteArray("a\rb\nc\n\rd")},
                 QStringLiteral("a\nb\nc\n\nd")},
        ShowCase{"ControlBytesAsPictures", {QByteArray("\x00\x01\x1b\x7f", 4)},
                 QString::fromUtf16(u"\u2400\u2401\u241b\u2421")},
        ShowCase{"TabToTheNextEighthColumn", {QByteArray("ab\tc")}, QStringLiteral("ab      c")},
        ShowCase{"HighBytesAsCharacters", {QByteArray("\xe4\xf6\xfc\xdf\xb0")},
                 QString::fromUtf16(u"\u00e4\u00f6\u00fc\u00df\u00b0")},
        ShowCase{"WindowsCodePage", {QByteArray("\x80\x9f\x8f")},
                 QString::fromUtf16(u"\u20ac\u0178\u008f")},
        ShowCase{"WrapsAtTheRightMargin", {QByteArray(75, 'x'), QByteArray(10, 'y')},
                 QString(75, QLatin1Char('x')) + QString(5, QLatin1Char('y')) + QLatin1Char('\n')
                     + QString(5, QLatin1Char('y'))},
        ShowCase{"NewLineResetsTheMargin", {QByteArray(79, 'x') + "\n" + QByteArray(80, 'z')},
                 QString(79, QLatin1Char('x')) + QLatin1Char('\n') + QString(80, QLatin1Char('z'))}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST(Terminal, KeepsALimitedScrollback)
{
    TComTerminal terminal;
    // Writes 50 lines more than the limit. Each line ends in a newline, so split leaves an empty
    // last element and the newest number sits second from the end.
    for (int i = 0; i < TComTerminal::ScrollbackLines + 50; ++i)
        terminal.AppendBytes(QByteArray::number(i) + "\n");
    const QStringList lines = terminal.Text().split(QLatin1Char('\n'));
    EXPECT_LE(lines.size(), TComTerminal::ScrollbackLines);
    EXPECT_EQ(lines.at(lines.size() - 2), QString::number(TComTerminal::ScrollbackLines + 49));
}

TEST(Terminal, WhiteMonospaceOnBlackWithBothScrollBarsAndWrapping)
{
    TComTerminal terminal;
    terminal.resize(531, 442);
    terminal.show();
    QPlainTextEdit* view = terminal.View();
    const QFontMetrics metrics(view->font());
    // Equal advances for a narrow and a wide glyph are how monospace is checked.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(view->font().pixelSize(), 12);
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(view->isReadOnly());
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    QByteArray bytes;
};

class TerminalKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeys, SendTheirBytes)
{
    const KeyCase& c = GetParam();
    // KeyBytes sees only key, modifiers and text. Rows with empty text, such as arrows and Ctrl+C,
    // must be derived from key and modifiers. The euro comes as Key_unknown and is sent as its
    // code-page byte. Arrows give ESC [ sequences. Lone modifiers, function keys and PageUp give
    // nothing.
    QKeyEvent event(QEvent::KeyPress, c.key, c.mods, c.text);
    // Compared as spaced hex, so a mismatch prints readable bytes.
    EXPECT_EQ(TComTerminal::KeyBytes(event).toHex(' '), c.bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalKeys,
    ::testing::Values(
        KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), QByteArray("a")},
        KeyCase{"ShiftedLetter", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), QByteArray("A")},
        KeyCase{"Umlaut", Qt::Key_Adiaeresis, Qt::NoModifier, QString(QChar(0xE4)), QByteArray("\xe4")},
        KeyCase{"Euro", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), QByteArray("\x80")},
        KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), QByteArray("\r")},
        KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), QByteArray("\x08")},
        KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), QByteArray("\x1b")},
        KeyCase{"Up", Qt::Key_Up, Qt::NoModifier, QString(), QByteArray("\x1b[A")},
        KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, QString(), QByteArray("\x1b[D")},
        KeyCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, QString(), QByteArray("\x03")},
        KeyCase{"CtrlZ", Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), QByteArray("\x1a")},
        KeyCase{"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, QString(), QByteArray()},
        KeyCase{"F5", Qt::Key_F5, Qt::NoModifier, QString(), QByteArray()},
        KeyCase{"PageUp", Qt::Key_PageUp, Qt::NoModifier, QString(), QByteArray()}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class TerminalOnALine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok()) << "socat did not give two pseudo-terminals";
        // Here the FarEnd opens the other end of the pair, so it reads what the port sends and
        // writes what the port receives.
        far = std::make_unique<FarEnd>(pty.Second());
        ASSERT_TRUE(far->Ok());
        port.SetPort(pty.First());
        // The port is bound but not opened; each test opens it when it needs to.
        terminal.SetComPort(&port);
    }

    PtyPair pty;
    std::unique_ptr<FarEnd> far;
    TComPort port;
    TComTerminal terminal;
};

// The view fills itself from the port whether it is shown or not.
TEST_F(TerminalOnALine, ShowsReceivedBytesWhileHidden)
{
    ASSERT_FALSE(terminal.isVisible());
    port.Open();
    // The literal is split after \x8f so the hex escape does not take in the following letters.
    // The byte must show as U+008F, and CR LF as one line break.
    ASSERT_TRUE(far->Write(QByteArray("\x8f" "abc\r\ndef", 9)));
    ASSERT_TRUE(WaitUntil([&] { return terminal.Text().endsWith(QStringLiteral("def")); }));
    EXPECT_EQ(terminal.Text(), QString::fromUtf16(u"\u008fabc\ndef"));
}

TEST_F(TerminalOnALine, TypedKeysGoToTheOpenPortWithoutEcho)
{
    terminal.show();
    QPlainTextEdit* view = terminal.View();
    // Typed while closed: nothing goes out, nothing is shown.
    QTest::keyClicks(view, QStringLiteral("lost"));
    port.Open();
    QTest::keyClicks(view, QStringLiteral("Hi"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QByteArray expected("Hi\r\x1b[A\x03");
    // Waits for seven bytes. Because the earlier "lost" was never sent, the first bytes read must
    // be the ones typed after Open.
    EXPECT_EQ(far->Read(expected.size()), expected);
    // No local echo: the view stays empty because nothing came back over the line.
    EXPECT_TRUE(terminal.Text().isEmpty());

    // Unbound, the terminal sends nothing.
    terminal.SetComPort(nullptr);
    QTest::keyClicks(view, QStringLiteral("q"));
    port.Write("!");
    // Read returns the oldest bytes first, so getting "!" proves that the q typed while unbound
    // never went out.
    EXPECT_EQ(far->Read(1), QByteArray("!"));
}

}  // namespace
