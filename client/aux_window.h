#pragma once

#include <QFont>

class QAction;
class QString;
class QWidget;

namespace ventolux {

// Font of the small windows: the default sans font at 8 pt.
QFont SmallWindowFont();

// Places a window centred on another one (or on its screen when there is none).
void CentreOn(QWidget* window, QWidget* mainWindow);

// The menu item of the main window with the given name, or nullptr.
QAction* MainMenuItem(QWidget* mainWindow, const QString& name);

} // namespace ventolux
