#include "reports/key_filter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ventolux {

namespace {

bool Allowed(QChar c, QStringView alsoAllowed)
{
    return (c >= u'0' && c <= u'9') || alsoAllowed.contains(c);
}

} // namespace

bool KeyReachesFilteredEdit(const QKeyEvent& event, QStringView alsoAllowed)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return false; // a control character
    const QString text = event.text();
    // No character (cursor keys, Home, End), or Backspace's and Delete's own (0x7f on X11).
    if (text.isEmpty() || text == u"\b" || text == u"\x7f")
        return true;
    return text.size() == 1 && Allowed(text[0], alsoAllowed);
}

bool FilterInputMethodText(QObject* edit, QEvent* event, QStringView alsoAllowed)
{
    if (event->type() != QEvent::InputMethod)
        return false;
    const auto* input = static_cast<const QInputMethodEvent*>(event);
    QString text = input->commitString();
    text.removeIf([&](QChar c) { return !Allowed(c, alsoAllowed); });
    if (text == input->commitString())
        return false;
    // The same event with only the allowed characters of its text.
    QInputMethodEvent kept(input->preeditString(), input->attributes());
    kept.setCommitString(text, input->replacementStart(), input->replacementLength());
    QCoreApplication::sendEvent(edit, &kept);
    return true;
}

} // namespace ventolux
