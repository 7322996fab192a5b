#include "client/aux_window.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ventolux {

QFont SmallWindowFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

void CentreOn(QWidget* window, QWidget* mainWindow)
{
    QRect area;
    if (mainWindow)
        area = mainWindow->frameGeometry();
    else if (const QScreen* screen = window->screen())
        area = screen->availableGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.center().x() - outer.width() / 2, area.center().y() - outer.height() / 2);
    if (mainWindow && window->windowHandle() && mainWindow->windowHandle())
        window->windowHandle()->setTransientParent(mainWindow->windowHandle());
}

QAction* MainMenuItem(QWidget* mainWindow, const QString& name)
{
    return mainWindow ? mainWindow->findChild<QAction*>(name) : nullptr;
}

} // namespace ventolux
