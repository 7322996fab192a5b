#pragma once

#include <QStringView>

class QEvent;
class QKeyEvent;
class QObject;

namespace ventolux {

// Whether a key pressed in an edit that takes only some typed characters reaches the edit: the
// digits 0 to 9, the characters of `alsoAllowed` and Backspace do; so do the keys the dialog
// handles (Enter, Esc, Tab) and the keys that type no character (cursor keys, Home, End) or
// only the editing keys' own control characters (Backspace, Delete). Every other typed
// character is discarded, those that print nothing (a soft hyphen, a zero-width or direction
// mark, a private-use character) and the control characters of the Ctrl keys (Strg+V,
// Strg+X, Strg+Z, ...) among them.
bool KeyReachesFilteredEdit(const QKeyEvent& event, QStringView alsoAllowed = {});

// For the event filter of such an edit: an input method's text (a dead key or compose sequence,
// as ^ or é, a pasted word) keeps only the digits and the characters of `alsoAllowed`; what the
// input method shows while composing still reaches the edit. True when the event was dealt
// with here.
bool FilterInputMethodText(QObject* edit, QEvent* event, QStringView alsoAllowed = {});

} // namespace ventolux
