#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

class QLabel;

namespace ventolux {

// The folder chooser "Ordner wählen...": the mounted volumes stand for the drives, the tree
// shows the folders of the file system.
class Tordner : public QDialog {
    Q_OBJECT
public:
    explicit Tordner(QWidget* parent = nullptr);

    // Makes `folder` the current folder; a folder that does not exist starts at its nearest
    // existing parent, a text without one at the root.
    void SetDirectory(const QString& folder);
    // The current folder, without a trailing "/" except for the root "/".
    QString Directory() const;

    void DriveComboBox1Change();

    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Abbrechen

private:
    void FillVolumes();
    void SelectVolumeOf(const QString& folder);
    void ShowFolder(const QString& folder);

    QFileSystemModel* model_;
    QString current_;
};

// The program's one instance, created at start.
extern Tordner* ordner;

// What every "Durchsuchen..." button does: starts the chooser at `folderText`, shows it modally and,
// when it closes with OK, replaces `folderText` by the chosen folder. Returns whether it did.
bool ChooseFolder(Tordner& dialog, QString& folderText);
// The same for a dialog's folder label: the chooser starts at its text and OK puts the chosen
// folder there.
void ChooseFolder(Tordner& dialog, QLabel& folderLabel);

} // namespace ventolux
