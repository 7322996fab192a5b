#include "reports/typing_limit.h"

#include <QLineEdit>

namespace ventolux {

namespace {

// Whether `after` is `before` with one stretch of characters taken out.
bool IsDeletion(QStringView before, QStringView after)
{
    if (after.size() >= before.size())
        return false;
    qsizetype same = 0;
    while (same < after.size() && after[same] == before[same])
        ++same;
    return before.right(after.size() - same) == after.mid(same);
}

} // namespace

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), edit_(edit), limit_(limit)
{
    edit_->setMaxLength(limit_);
    edit_->setValidator(this);
    shown_ = edit_->text();
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

void TypingLimit::SetText(const QString& text)
{
    shown_ = text;
    // Up to the limit the edit itself stops typing (and cuts a paste to what fits).
    edit_->setMaxLength(qMax(limit_, int(text.size())));
    edit_->setText(text);
}

// The edit takes back a refused change only while the text before it was accepted, so a text
// that comes without typing is accepted: the program's own (setText clears the edit's undo
// history) and one brought back by undo (a redo step is left after it). A typed change has just
// been put at the end of that history; a last redo is judged like one and gives again a change
// that was accepted before.
QValidator::State TypingLimit::validate(QString& input, int&) const
{
    const bool typed = edit_->isUndoAvailable() && !edit_->isRedoAvailable();
    if (!typed || input.size() <= limit_ || input == shown_ || IsDeletion(shown_, input))
        return Acceptable;
    return Invalid;
}

} // namespace ventolux
