/*
 * Builds the "Weather Explorer" tool window: a raised bar with one open button above a splitter.
 * The splitter holds a tree of quantity names and an empty framed area. The tree is filled once
 * from constant names and is tied to no data. The open button runs a modal file dialog whose
 * result is discarded. Explorer1Click only shows and raises an existing window.
 */
#include "client/explorer.h"

#include "platform/error_guard.h"
#include "platform/window_size.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ventolux {

TfrmExplorer* frmExplorer = nullptr;

TfrmExplorer::TfrmExplorer(QWidget* mainWindow)
    : TAuxWindow(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Weather Explorer"));
    setFont(SmallWindowFont());

    CoolBar1 = new QFrame(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The stylesheet drops the toolbar's own border, so only CoolBar1's raised frame shows.
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setAutoRaise(true);
    ToolButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    ToolButton1->setToolTip(QStringLiteral("Öffnen"));
    ToolBar1->addWidget(ToolButton1);
    auto* band = new QHBoxLayout(CoolBar1);
    band->setContentsMargins(2, 2, 2, 2);
    band->addWidget(ToolBar1);
    band->addStretch();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(8);
    // Neither pane can be dragged down to zero width.
    Splitter1->setChildrenCollapsible(false);
    TreeView1 = new QTreeWidget(Splitter1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->header()->hide();
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("WM918/WX200")});
    auto* outside = new QTreeWidgetItem(root, {QStringLiteral("Aussen")});
    // The names are plain ASCII, so Latin-1 decoding reads them unchanged.
    for (const char* name : {"Luftfeuchtigkeit", "Temperatur", "Taupunkt", "Barometer", "Regen", "Wind"})
        new QTreeWidgetItem(outside, {QString::fromLatin1(name)});
    auto* inside = new QTreeWidgetItem(root, {QStringLiteral("Innen")});
    for (const char* name : {"Luftfeuchtigkeit", "Temperatut", "Taupunkt"})
        new QTreeWidgetItem(inside, {QString::fromLatin1(name)});
    // Both groups start opened, so all leaf names are visible.
    TreeView1->expandAll();
    Bevel1 = new QFrame(Splitter1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(Bevel1);
    // Only the right pane grows when the window widens; the tree keeps its width.
    Splitter1->setStretchFactor(1, 1);
    // The right pane starts at the window width less tree and handle: 765 - 121 - 8 = 636.
    Splitter1->setSizes({121, 765 - 121 - 8});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(Splitter1, 1);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setDefaultSuffix(QStringLiteral("txt"));
    // Qt's own dialog widget is used instead of the platform's native one.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);

    connect(ToolButton1, &QToolButton::clicked, this, platform::Guarded([this] { ToolButton1Click(); }));
    platform::SetOuterSize(this, QSize(765, 392)); // frame included
}

void TfrmExplorer::ToolButton1Click()
{
    // The choice is not used: Cancel is as good as OK.
    OpenDialog1->exec();
}

void Explorer1Click(TfrmExplorer& window)
{
    window.show();
    // raise brings an already visible window to the front, but it does not activate it.
    window.raise();
}

} // namespace ventolux
