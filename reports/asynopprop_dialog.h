#pragma once

#include "platform/form_dialog.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ventolux {

struct ProgramSettings;

// "ASYNOP": target, schedule, archive, texts and position of the ASYNOP bulletin, with the
// working file as it is when the dialog is shown.
class Tasynopprop : public platform::TFormDialog {
    Q_OBJECT
public:
    // `programFolder` (ending in "/") holds the working file.
    Tasynopprop(ProgramSettings& settings, const QString& programFolder, QWidget* parent = nullptr);

    // Refills every control from the settings; starts a bulletin when the working file is missing.
    void FormShow() override;
    void AbsenderChange();
    void Button3Click();

    const QString& ProgramFolder() const { return programFolder_; }

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // "Datei"
    QWidget* TabSheet2; // "Daten"

    // Page "Datei"
    QLineEdit* Edit1;
    QGroupBox* Intervall;
    QButtonGroup* IntervallItems;
    QLabel* Label3;
    QPushButton* Button3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPlainTextEdit* Memo1;

    // Page "Daten"
    QLineEdit* Absender;
    QLineEdit* Empf;
    QLineEdit* Betreff;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit6;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLabel* Label10;

    QPushButton* OKButton;
    QPushButton* CancelButton;

    ProgramSettings& settings;

private:
    QWidget* CreateFilePage();
    QWidget* CreateDataPage();

    QString programFolder_;
};

// The main window's "ASYNOP..." command: shows the dialog modally and, on OK, copies the
// controls back into the settings. A quadrant that is no whole number throws the conversion
// error after the settings before it have been taken.
void RunAsynopDialog(Tasynopprop& dialog);

// The program's one instance, created at start.
extern Tasynopprop* asynopprop;

} // namespace ventolux
