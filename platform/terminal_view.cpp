/*
 * Shows bytes from a TComPort as white text on black and sends typed keys back to it. Chunks come
 * through the RxChunk connection made by SetComPort, are decoded with FromAnsi and laid out by
 * AppendBytes. AppendBytes keeps the current column and a pending CR in column_ and afterCR_
 * across chunks. The event filter catches key presses on the inner view, turns them into bytes
 * with KeyBytes and writes them while the port is connected.
 */
#include "platform/terminal_view.h"

#include "platform/serial_port.h"
#include "platform/text_file.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace platform {

TComTerminal::TComTerminal(QWidget* parent) : QWidget(parent), view_(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    view_->setObjectName(QStringLiteral("TerminalView"));
    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    // Each line is a block, so past ScrollbackLines the oldest lines are dropped.
    view_->setMaximumBlockCount(ScrollbackLines);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view_->setWordWrapMode(QTextOption::WrapAnywhere);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    view_->setFont(font);

    QPalette pal = view_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, Qt::black);
        pal.setColor(g, QPalette::Text, Qt::white);
    }
    view_->setPalette(pal);

    view_->installEventFilter(this);
    // Focus given to the terminal goes to the view, where the event filter sees the keys.
    setFocusProxy(view_);
}

TComTerminal::~TComTerminal() = default;

void TComTerminal::SetComPort(TComPort* port)
{
    if (port_ == port)
        return;
    // Only the connection to the previous port is dropped. port_ is a QPointer, so it reads null
    // once the port is destroyed.
    if (connection_)
        disconnect(connection_);
    port_ = port;
    if (port)
        connection_ = connect(port, &TComPort::RxChunk, this, &TComTerminal::AppendBytes);
}

TComPort* TComTerminal::ComPort() const
{
    return port_;
}

void TComTerminal::AppendBytes(const QByteArray& bytes)
{
    const QString chars = FromAnsi(bytes);
    QString out;
    // Room for the characters plus one wrap newline per full line; tabs may need more.
    out.reserve(chars.size() + chars.size() / Columns + 2);
    auto newLine = [&] {
        out += QLatin1Char('\n');
        column_ = 0;
    };
    auto put = [&](QChar c) {
        // The wrap comes before the 81st character of a line, so a line of exactly 80 characters
        // followed by CR gives no empty line.
        if (column_ >= Columns)
            newLine();
        out += c;
        ++column_;
    };
    for (QChar c : chars) {
        const char16_t u = c.unicode();
        const bool wasCR = afterCR_;
        // afterCR_ is a member, so a CR at the end of one chunk and an LF at the start of the next
        // still make a single line end.
        afterCR_ = false;
        if (u == '\r') {
            newLine();
            afterCR_ = true;
        } else if (u == '\n') {
            if (!wasCR)
                newLine();
        } else if (u == '\t') {
            // Pads to the next multiple of 8 with at least one space, stopping at the margin. From
            // column 3, five spaces reach column 8; from column 8, eight spaces reach 16.
            do
                put(QLatin1Char(' '));
            while (column_ % 8 != 0 && column_ < Columns);
        } else if (u < 0x20) {
            // For example, byte 0x07 shows as U+2407.
            put(QChar(char16_t(0x2400 + u)));  // control pictures
        } else if (u == 0x7F) {
            put(QChar(char16_t(0x2421)));
        } else {
            put(c);
        }
    }
    if (out.isEmpty())
        return;

    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(out);
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
}

void TComTerminal::Clear()
{
    view_->clear();
    column_ = 0;
    // The layout state is reset too, so the next text starts at column 0 and a leading LF is not
    // swallowed.
    afterCR_ = false;
}

QString TComTerminal::Text() const
{
    return view_->toPlainText();
}

QByteArray TComTerminal::KeyBytes(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QByteArray("\r");
    case Qt::Key_Backspace:
        return QByteArray("\x08");
    case Qt::Key_Tab:
        return QByteArray("\t");
    case Qt::Key_Escape:
        return QByteArray("\x1b");
    case Qt::Key_Delete:
        return QByteArray("\x7f");
    case Qt::Key_Up:
        return QByteArray("\x1b[A");
    case Qt::Key_Down:
        return QByteArray("\x1b[B");
    case Qt::Key_Right:
        return QByteArray("\x1b[C");
    case Qt::Key_Left:
        return QByteArray("\x1b[D");
    default:
        break;
    }
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event.key() >= Qt::Key_A
        && event.key() <= Qt::Key_Z)
        return QByteArray(1, char(event.key() - Qt::Key_A + 1));
    // Other Ctrl or Alt combinations send nothing and stay with the view.
    if (event.text().isEmpty() || (mods & (Qt::ControlModifier | Qt::AltModifier)))
        return {};
    // Only printable characters go out; a text of control characters was handled above.
    for (QChar c : event.text())
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {};
    return ToAnsi(event.text());
}

bool TComTerminal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const QByteArray bytes = KeyBytes(*static_cast<QKeyEvent*>(event));
        if (bytes.isEmpty())
            return false;  // scrolling and selection keys stay with the view
        if (port_ && port_->Connected())
            port_->Write(bytes);
        // The key is consumed even when no port is connected, so it is neither sent nor handled by
        // the view.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
