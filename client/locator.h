#pragma once

#include "client/locator_calc.h"

#include "platform/form_dialog.h"

#include <QDialog>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ventolux {

struct ProgramSettings;

// The locator calculator: the own locator as coordinates, the distance to a target locator,
// and on OK the own locator and the ASYNOP position taken into the settings.
class TLocator : public platform::TFormDialog {
    Q_OBJECT
public:
    // settings: where each opening reads MyLocator from.
    explicit TLocator(const ProgramSettings& settings, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* Edit3; // own locator
    QPushButton* Button3; // "zu Koordinaten"
    QLabel* Label1;
    QLineEdit* Edit1; // target locator
    QPushButton* Button5; // "Entfernung"
    QGroupBox* GroupBox3;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit6; // latitude, decimal
    QLineEdit* Edit7; // longitude, decimal
    QLineEdit* Edit4; // latitude, degree.minute.second
    QLineEdit* Edit5; // longitude, degree.minute.second
    QPushButton* Button4; // "zu Locator", no function
    QPushButton* Button1; // "OK"
    QPushButton* Button2; // "Abbrechen"

    void FormShow() override;
    void Button3Click();
    void Button5Click();
    // The conversion of Button3Click: the coordinates of Edit3, or none after "Ungültige
    // Eingabe". EConvertError for a non-digit in place 3 or 4.
    std::optional<LonLat> Convert();

    void Edit3Enter();
    void Edit3Exit();
    void Edit1Enter();
    void Edit1Change();
    void Edit1Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ProgramSettings& settings_;
};

// The one instance, created at program start.
extern TLocator* Locator;

// "Locator...": the dialog modally; after OK the conversion once more, then MyLocator,
// ASYNOPLat, ASYNOPLong and ASYNOPErdquadrant from it. Cancel changes nothing.
void Locator1Click(TLocator& dialog, ProgramSettings& settings);
// The take-over after OK, on its own.
void TakeOverLocator(TLocator& dialog, ProgramSettings& settings);

} // namespace ventolux
