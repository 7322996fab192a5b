#pragma once

#include "platform/form_dialog.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform { class TTimer; }

namespace ventolux {

struct ProgramSettings;

// "Wetterlog Einstellungen": folder, file rhythm, sub-folders and interval of the weather log.
class Tlogprop : public platform::TFormDialog {
    Q_OBJECT
public:
    Tlogprop(ProgramSettings& settings, platform::TTimer& logtimer, QWidget* parent = nullptr);

    // Refills every control from the settings and the timer.
    void FormShow() override;
    void CheckBox3Click();
    void Button3Click();

    QLabel* Label3;
    QPushButton* Button3;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QGroupBox* RadioGroup1;
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QCheckBox* CheckBox4;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    ProgramSettings& settings;
    platform::TTimer& logtimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The main window's "Wetterlog..." command: shows the dialog and takes its values on OK.
void RunLogDialog(Tlogprop& dialog);

extern Tlogprop* logprop;

// Keeps an edit to the digits 0 to 9 and Backspace; other typed characters are discarded, the
// dialog and editing keys keep working.
bool IsDigitKeyFilterBlocked(QEvent* event);

} // namespace ventolux
