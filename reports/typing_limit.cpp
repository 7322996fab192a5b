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

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    if (input.size() <= limit_ || input == shown_ || IsDeletion(shown_, input))
        return Acceptable;
    return Invalid;
}

} // namespace ventolux
