#pragma once

#include <QStringView>

class QEvent;
class QKeyEvent;
class QObject;

namespace ventolux {

// Whether a key pressed in an edit that takes only some typed characters reaches the edit: the
// digits 0 to 9, the characters of `alsoAllowed` and Backspace do; so do the keys the dialog
// handles (Enter, Esc, Tab) and the keys that type no character (cursor keys, Delete, Home,
// End). Every other typed character is discarded, the control characters of the Ctrl keys
// (Strg+V, Strg+X, Strg+Z, ...) among them.
bool KeyReachesFilteredEdit(const QKeyEvent& event, QStringView alsoAllowed = {});

// For the event filter of such an edit: an input method's text (a dead key or compose sequence,
// as ^ or é) that holds other characters is not taken; what the input method shows while
// composing still reaches the edit. True when the event was dealt with here.
bool InputMethodTextDiscarded(QObject* edit, QEvent* event, QStringView alsoAllowed = {});

} // namespace ventolux
