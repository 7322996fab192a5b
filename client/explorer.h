#pragma once

#include "client/aux_window.h"

class QFileDialog;
class QFrame;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace ventolux {

// The explorer window: a fixed tree of the station's quantities and a file-open dialog whose
// choice is not used.
class TfrmExplorer : public TAuxWindow {
    Q_OBJECT
public:
    explicit TfrmExplorer(QWidget* mainWindow);

    QFrame* CoolBar1;
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QSplitter* Splitter1;
    QTreeWidget* TreeView1;
    QFrame* Bevel1;
    QFileDialog* OpenDialog1;

    void ToolButton1Click();
};

// The one instance, created hidden at program start.
extern TfrmExplorer* frmExplorer;

// "Explorer": shows the window and brings it to the front.
void Explorer1Click(TfrmExplorer& window);

} // namespace ventolux
