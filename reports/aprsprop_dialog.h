#pragma once

#include "platform/form_dialog.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ventolux {

struct ProgramSettings;

// "APRS ": path, time source and interval of the APRS file, with the current frame.
class Taprsprop : public platform::TFormDialog {
    Q_OBJECT
public:
    // `writeAprsFile` writes the file from the current data; the dialog calls it on every show.
    Taprsprop(ProgramSettings& settings, std::function<void()> writeAprsFile, QWidget* parent = nullptr);

    void FormShow() override;
    void Button3Click();

    QLineEdit* Edit1;
    QGroupBox* RadioGroup2;
    QButtonGroup* RadioGroup2Items;
    QLabel* Label3;
    QPushButton* Button3;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    ProgramSettings& settings;

private:
    std::function<void()> writeAprsFile_;
};

// The main window's "APRS..." command: shows the dialog and takes its values on OK.
void RunAprsDialog(Taprsprop& dialog);

extern Taprsprop* aprsprop;

} // namespace ventolux
