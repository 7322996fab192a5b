/*
 * Folder picker dialog: a combo box of mounted volume roots sits above a tree of directories fed
 * by a file-system model, with OK and cancel buttons. SetDirectory turns any text into an existing
 * folder, selects the volume that holds it and selects that folder in the tree. current_ follows
 * the tree's current item and the user's volume picks, and Directory returns it after exec. The
 * ChooseFolder helpers chain SetDirectory, exec and Directory, and write back only on OK.
 */
#include "reports/ordner_dialog.h"

#include <QLabel>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace ventolux {

Tordner* ordner = nullptr;

namespace {

// Strips every trailing "/" but keeps a lone "/", so "/data//" becomes "/data" and "/" stays "/".
QString WithoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The folder itself when it exists, else its nearest existing parent, else the root.
QString ExistingFolder(const QString& folder)
{
    // An empty or relative text has no place in the tree and falls back to the root.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QStringLiteral("/");
    QString path = QDir::cleanPath(folder);
    // Walks up one level at a time: "/home/u/missing/deeper" ends at "/home/u" when that folder
    // exists.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        // Only the root is its own parent, so this ends the climb when nothing on the way exists.
        if (parent == path)
            return QStringLiteral("/");
        path = parent;
    }
    return path;
}

} // namespace

Tordner::Tordner(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("ordner");
    setWindowTitle("Ordner wählen...");

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setAccessibleDescription("Laufwerk");

    model_ = new QFileSystemModel(this);
    // Only directories are listed, hidden ones included, without "." and "..".
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
    model_->setRootPath("/");

    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setModel(model_);
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the name; every later column is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Abbrechen", this);
    Button2->setObjectName("Button2");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(DirectoryListBox1);
    layout->addLayout(buttons);
    setFixedSize(320, 360);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user's choice, so the setCurrentIndex call in SelectVolumeOf does
    // not move the tree.
    connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Change(); });
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // An invalid index, as when the selection is cleared, keeps the last folder.
                if (index.isValid())
                    current_ = WithoutTrailingSlash(model_->filePath(index));
            });

    // The volumes must be in the combo before SetDirectory, since SelectVolumeOf picks among its
    // items.
    FillVolumes();
    SetDirectory(QDir::rootPath());
}

void Tordner::FillVolumes()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    }
    // "/" is always offered, so SelectVolumeOf finds a match for any absolute folder.
    if (!roots.contains("/"))
        roots << "/";
    std::sort(roots.begin(), roots.end());
    // Sorting first lets unique drop every duplicate root, as when the same root is mounted twice.
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    DriveComboBox1->clear();
    DriveComboBox1->addItems(roots);
}

void Tordner::SelectVolumeOf(const QString& folder)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString root = DriveComboBox1->itemText(i);
        // The added "/" keeps "/mnt/usb" from claiming "/mnt/usbx", and the longest containing
        // root wins: for "/mnt/usb/x" with roots "/" and "/mnt/usb", "/mnt/usb" (8 characters)
        // beats "/" (1).
        const bool contains = root == "/" || folder == root || folder.startsWith(root + "/");
        if (contains && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    DriveComboBox1->setCurrentIndex(best);
}

void Tordner::ShowFolder(const QString& folder)
{
    // current_ is set first so Directory returns the folder even when the model gives no index for
    // it.
    current_ = folder;
    const QModelIndex index = model_->index(folder);
    if (!index.isValid())
        return;
    // Every ancestor is expanded so the selected item is visible before it is scrolled to.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        DirectoryListBox1->expand(up);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
}

void Tordner::SetDirectory(const QString& folder)
{
    const QString path = WithoutTrailingSlash(ExistingFolder(WithoutTrailingSlash(folder)));
    SelectVolumeOf(path);
    ShowFolder(path);
}

QString Tordner::Directory() const
{
    return current_;
}

void Tordner::DriveComboBox1Change()
{
    const QString root = DriveComboBox1->currentText();
    // A root that is no longer a directory falls back to its nearest existing parent or "/".
    if (!root.isEmpty())
        ShowFolder(ExistingFolder(root));
}

bool ChooseFolder(Tordner& dialog, QString& folderText)
{
    dialog.SetDirectory(folderText);
    // On cancel folderText is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folderText = dialog.Directory();
    return true;
}

void ChooseFolder(Tordner& dialog, QLabel& folderLabel)
{
    QString folder = folderLabel.text();
    if (ChooseFolder(dialog, folder))
        folderLabel.setText(folder);
}

} // namespace ventolux
