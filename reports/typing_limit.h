#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace ventolux {

// Keeps what is typed into an edit (keys, a paste, an input method's text) to at most `limit`
// characters, while a longer text put there by the program is shown whole. In such a text the
// user can delete; any other change that leaves it longer than the limit is refused, so typing
// over a selection counts only when the result fits.
class TypingLimit : public QValidator {
public:
    // Attaches itself to `edit`, which owns it.
    TypingLimit(QLineEdit* edit, int limit);

    // Shows `text` in the edit, whole.
    void SetText(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* edit_;
    int limit_;
    QString shown_; // the text before the change being validated
};

} // namespace ventolux
