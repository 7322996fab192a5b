/*
 * Lets a menu item's key act from any window of the program by making its shortcut
 * application-wide. A filter on the item then checks each shortcut event against
 * MenuShortcutsAllowed and swallows it while a modal window is open or no window of the program is
 * active.
 */
#include "client/menu_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ventolux {

namespace {

// Drops the key of a menu item when it must not act; everything else passes.
class MenuShortcutGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true consumes the event, so the action never triggers.
        if (event->type() == QEvent::Shortcut && !MenuShortcutsAllowed())
            return true;
        return QObject::eventFilter(watched, event);
    }
};

MenuShortcutGate* Gate()
{
    // One filter is created on first use, is owned by the application object, and serves every
    // shared item.
    static MenuShortcutGate* gate = new MenuShortcutGate(QCoreApplication::instance());
    return gate;
}

} // namespace

bool MenuShortcutsAllowed()
{
    if (QApplication::activeModalWidget())
        return false;
    const QWidget* active = QApplication::activeWindow();
    return active && !active->isModal();
}

void ShareMenuShortcut(QAction* item)
{
    if (item->shortcut().isEmpty())
        return;
    item->setShortcutContext(Qt::ApplicationShortcut);
    item->installEventFilter(Gate());
}

} // namespace ventolux
