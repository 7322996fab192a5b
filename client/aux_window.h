#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

class QAction;
class QString;

namespace ventolux {

// Font of the small windows: the default sans font at 8 pt.
QFont SmallWindowFont();

// Places a window centred on another one (or on its screen when there is none).
void CentreOn(QWidget* window, QWidget* mainWindow);

// The menu item of the main window with the given name, or nullptr.
QAction* MainMenuItem(QWidget* mainWindow, const QString& name);

// A tool window of the main window, hidden until a command shows it: centred on the main window
// at its first showing, FormShow at every showing and FormClose when it is closed, each inside
// the error guard.
class TAuxWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAuxWindow(QWidget* mainWindow, Qt::WindowFlags flags = Qt::Tool);

    virtual void FormShow() {}
    virtual void FormClose() {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Removes the check mark of the main window's menu item of that name.
    void UncheckMenuItem(const QString& name) const;

    QPointer<QWidget> mainWindow_;

private:
    bool placed_ = false;
};

} // namespace ventolux
