#include "reports/key_filter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace ventolux {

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
    if (text.isEmpty() || (text.size() == 1 && !text[0].isPrint() && text[0].unicode() >= u' '))
        return true; // no character: cursor keys, Delete (0x7f on X11), Home, End
    if (text.size() != 1)
        return false;
    const QChar c = text[0];
    return (c >= u'0' && c <= u'9') || alsoAllowed.contains(c);
}

bool InputMethodTextDiscarded(QObject* edit, QEvent* event, QStringView alsoAllowed)
{
    if (event->type() != QEvent::InputMethod)
        return false;
    const auto* input = static_cast<const QInputMethodEvent*>(event);
    const QString text = input->commitString();
    const bool allowed = std::all_of(text.begin(), text.end(), [&](QChar c) {
        return (c >= u'0' && c <= u'9') || alsoAllowed.contains(c);
    });
    if (allowed)
        return false;
    // The same composing state without the text.
    QInputMethodEvent composing(input->preeditString(), input->attributes());
    QCoreApplication::sendEvent(edit, &composing);
    return true;
}

} // namespace ventolux
