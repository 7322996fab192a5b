/*
 * A label that keeps the whole folder as its text but paints a middle-shortened copy, and takes
 * its size hints from the font alone. Anyone reading text() gets the full folder.
 */
#include "reports/folder_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace ventolux {

namespace {

// Widths in average characters: room for a usual folder, and the least that still shows one.
const int kHintChars = 32;
const int kMinimumChars = 8;

} // namespace

FolderLabel::FolderLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString FolderLabel::ShownText() const
{
    // The width left inside the margins decides the cut; a text that fits comes back unchanged.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize FolderLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // With an average character width of 7 pixels the hint is 224 pixels plus the left and right
    // margins, whatever the text is.
    return {fontMetrics().averageCharWidth() * kHintChars + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize FolderLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().averageCharWidth() * kMinimumChars + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

bool FolderLabel::event(QEvent* event)
{
    // The tip is set before the base handler runs, so it shows the folder as it is now.
    if (event->type() == QEvent::ToolTip)
        setToolTip(text());
    return QLabel::event(event);
}

void FolderLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}

} // namespace ventolux
