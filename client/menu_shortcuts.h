#pragma once

class QAction;

namespace ventolux {

// Makes the key of a main-menu item work while any of the program's own non-modal windows is
// the active one (the main window, the tool windows, the windows made later), and never while
// a modal dialog or box is open.
void ShareMenuShortcut(QAction* item);

// Whether a menu key may act now: a window of the program is active, it is not modal, and no
// modal dialog is open.
bool MenuShortcutsAllowed();

} // namespace ventolux
