/*
 * Provides the shared base for the tool windows. Each one is a parentless top-level widget that
 * keeps its main window in a QPointer and centres itself there at its first non-spontaneous
 * showing. Showing and closing call the virtual FormShow and FormClose inside platform::Guard.
 * Helpers supply the 8-point window font and look up the main window's menu actions by object
 * name.
 */
#include "client/aux_window.h"

#include "platform/error_guard.h"

#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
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
    // Frame geometry is used on both sides, so the centring uses outer sizes that include title
    // bars.
    if (mainWindow)
        area = mainWindow->frameGeometry();
    else if (const QScreen* screen = window->screen())
        area = screen->availableGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.center().x() - outer.width() / 2, area.center().y() - outer.height() / 2);
    // Marks the tool window as belonging to the main window for the window system; this needs both
    // native windows to exist.
    if (mainWindow && window->windowHandle() && mainWindow->windowHandle())
        window->windowHandle()->setTransientParent(mainWindow->windowHandle());
}

QAction* MainMenuItem(QWidget* mainWindow, const QString& name)
{
    return mainWindow ? mainWindow->findChild<QAction*>(name) : nullptr;
}

TAuxWindow::TAuxWindow(QWidget* mainWindow, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , mainWindow_(mainWindow)
{
}

void TAuxWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous showing, such as a restore by the window system, neither recentres the window
    // nor runs FormShow.
    if (event->spontaneous())
        return;
    if (!placed_) {
        placed_ = true;
        CentreOn(this, mainWindow_);
    }
    platform::Guard([this] { FormShow(); });
}

void TAuxWindow::closeEvent(QCloseEvent* event)
{
    platform::Guard([this] { FormClose(); });
    // The close is accepted whatever FormClose does.
    event->accept();
}

void TAuxWindow::UncheckMenuItem(const QString& name) const
{
    if (QAction* item = MainMenuItem(mainWindow_, name))
        item->setChecked(false);
}

} // namespace ventolux
