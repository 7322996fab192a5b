#pragma once

#include "platform/form_dialog.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ventolux {

struct ProgramSettings;

// The 25 items of the time-zone list; item i stands for 12 - i hours.
extern const QStringList UTCdeltaItems;

// "Allgemein": automatic files, end marker, rain gauge and time zone.
class TAlgprop : public platform::TFormDialog {
    Q_OBJECT
public:
    explicit TAlgprop(ProgramSettings& settings, QWidget* parent = nullptr);

    void FormShow() override;

    ProgramSettings& Settings() const { return settings_; }

    // Index of the chosen item of RadioGroup1 (0 "Normal ", 1 "Umbau (235mm)").
    int RadioGroup1Index() const;
    void SetRadioGroup1Index(int index);
    // Index of the item of UTCdelta that is selected, -1 when the edit field holds no item.
    int UTCdeltaIndex() const;

    QGroupBox* GroupBox1; // "Automatisch erstellen"
    QLabel* Label1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QGroupBox* GroupBox2; // "TOP, GP und andere"
    QCheckBox* CheckBox5;
    QLabel* Label2;
    QGroupBox* RadioGroup1; // "Regenmesser"
    QRadioButton* RadioButtonNormal;
    QRadioButton* RadioButtonUmbau;
    QCheckBox* CheckBox6;
    QGroupBox* UTC;
    QComboBox* UTCdelta;
    QPushButton* Button1; // "OK"
    QPushButton* Button2; // "Abbrechen"

private:
    ProgramSettings& settings_;
    QButtonGroup* rainGauge_;
};

// The program's one instance, created at start.
extern TAlgprop* Algprop;

// What the menu command "Allgemein..." does when the dialog closed with OK.
void StoreAlgpropDialog(const TAlgprop& dialog);

// The menu command "Allgemein...": shows the dialog modally and stores it on OK.
void RunAlgpropDialog(TAlgprop& dialog);

} // namespace ventolux
