/*
 * Builds the weather-log settings dialog and carries its values between ProgramSettings, the log
 * timer and the controls. FormShow fills the controls from both. RunLogDialog writes the controls
 * back only after OK. The interval edit takes digits only: an event filter drops other keys and
 * trims input-method text.
 */
#include "reports/logprop_dialog.h"

#include "platform/locale.h"
#include "reports/dialog_buttons.h"
#include "reports/folder_label.h"
#include "reports/key_filter.h"
#include "platform/timer.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ventolux {

// Only key presses can be blocked; every other event type gives false, so the filter passes it on.
bool IsDigitKeyFilterBlocked(QEvent* event)
{
    return event->type() == QEvent::KeyPress && !KeyReachesFilteredEdit(*static_cast<QKeyEvent*>(event));
}

Tlogprop* logprop = nullptr;

Tlogprop::Tlogprop(ProgramSettings& s, platform::TTimer& timer, QWidget* parent)
    : platform::TFormDialog(parent)
    , settings(s)
    , logtimer(timer)
{
    setObjectName("logprop");
    setWindowTitle("Wetterlog Einstellungen");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* folderGroup = new QGroupBox("Ordner für Wetterlog", this);
    Label3 = new FolderLabel(folderGroup);
    Label3->setObjectName("Label3");
    Button3 = new QPushButton("Durchsuchen...", folderGroup);
    Button3->setObjectName("Button3");
    CheckBox3 = new QCheckBox("Logdateien zusammenfasssen", folderGroup);
    CheckBox3->setObjectName("CheckBox3");
    auto* frame = new QGroupBox(folderGroup);
    CheckBox1 = new QCheckBox("ein Ordner pro Woche", frame);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox("ein Ordner pro Monat", frame);
    CheckBox2->setObjectName("CheckBox2");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(CheckBox3);
    frameLayout->addWidget(CheckBox1);
    frameLayout->addWidget(CheckBox2);
    auto* folderRow = new QHBoxLayout;
    // Stretch 1 gives the folder label all the spare width, and its fixed size hint keeps the
    // dialog equally wide for any folder.
    folderRow->addWidget(Label3, 1);
    folderRow->addWidget(Button3);
    auto* folderLayout = new QVBoxLayout(folderGroup);
    folderLayout->addLayout(folderRow);
    folderLayout->addWidget(frame);

    RadioGroup1 = new QGroupBox("Neue Datei erstellen", this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    auto* radioLayout = new QVBoxLayout(RadioGroup1);
    const char* items[] = {"täglich", "wöchentlich", "monatlich"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), RadioGroup1);
        // The button ids 0 to 2 are the values of LogUpdate, so button() and checkedId translate
        // in both directions.
        RadioGroup1Items->addButton(b, i);
        radioLayout->addWidget(b);
    }

    auto* general = new QGroupBox("Allgemein", this);
    Edit1 = new QLineEdit(general);
    Edit1->setObjectName("Edit1");
    // Edit1's events pass through eventFilter below before the edit sees them.
    Edit1->installEventFilter(this);
    CheckBox4 = new QCheckBox("Spitzenwerte festhalten", general);
    CheckBox4->setObjectName("CheckBox4");
    auto* intervalRow = new QHBoxLayout;
    auto* intervalCaption = new QLabel("Snapshot alle", general);
    intervalCaption->setBuddy(Edit1);
    intervalRow->addWidget(intervalCaption);
    intervalRow->addWidget(Edit1);
    intervalRow->addWidget(new QLabel("Minuten.", general));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(intervalRow);
    generalLayout->addWidget(CheckBox4);

    QHBoxLayout* buttons = OkCancelRow(this, "OKButton", OKButton, "CancelButton", CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderGroup);
    layout->addWidget(RadioGroup1);
    layout->addWidget(general);
    layout->addLayout(buttons);

    connect(CheckBox3, &QCheckBox::clicked, this, &Tlogprop::CheckBox3Click);
    connect(Button3, &QPushButton::clicked, this, &Tlogprop::Button3Click);
}

void Tlogprop::FormShow()
{
    Label3->setText(settings.LogOrdner);
    // Values above 2 select "monatlich": a LogUpdate of 5 checks button 2.
    RadioGroup1Items->button(settings.LogUpdate > 2 ? 2 : settings.LogUpdate)->setChecked(true);
    CheckBox1->setChecked(settings.LogWochenordner);
    CheckBox2->setChecked(settings.LogMonatsordner);
    CheckBox3->setChecked(settings.LogUnterordner);
    CheckBox4->setChecked(settings.CatchPeak);
    // setChecked emits no clicked signal, so the enabling of CheckBox1 and CheckBox2 is brought in
    // line with the loaded value here.
    CheckBox3Click();
    // The timer keeps milliseconds, and integer division shows whole minutes, so 90000 ms appears
    // as 1.
    Edit1->setText(QString::number(logtimer.Interval() / 60000));
}

void Tlogprop::CheckBox3Click()
{
    // The two folder boxes can be changed only while CheckBox3 is checked; their checked state is
    // kept either way.
    CheckBox1->setEnabled(CheckBox3->isChecked());
    CheckBox2->setEnabled(CheckBox3->isChecked());
}

void Tlogprop::Button3Click()
{
    // Does nothing while ordner is null. The chosen folder goes into Label3, from whose text
    // RunLogDialog takes it.
    if (ordner)
        ChooseFolder(*ordner, *Label3);
}

bool Tlogprop::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the event. FilterInputMethodText sends a trimmed copy to Edit1, and
    // that copy passes through this filter again; its text is then all digits, so it reaches the
    // edit.
    if (watched == Edit1 && (IsDigitKeyFilterBlocked(event) || FilterInputMethodText(watched, event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void RunLogDialog(Tlogprop& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An emptied edit counts as 0, which switches the timer off.
    if (dialog.Edit1->text().isEmpty())
        dialog.Edit1->setText("0");
    dialog.logtimer.SetEnabled(dialog.Edit1->text() != "0");
    // A pasted non-number stops here with the conversion error; the settings stay as they were.
    const qint64 minutes = platform::StrToInt64(dialog.Edit1->text());
    // The interval is 32 bits of milliseconds: larger counts of minutes are cut to what fits.
    const qint64 limit = 0xFFFFFFFFLL / 60000;
    // 100000 minutes is above the limit of 71582 and becomes 71582 × 60000 = 4294920000 ms; 15
    // minutes becomes 900000 ms.
    dialog.logtimer.SetInterval(quint32((minutes > limit ? limit : minutes) * 60000));
    ProgramSettings& s = dialog.settings;
    // The id of the checked radio button, 0 to 2, as FormShow loaded it.
    s.LogUpdate = quint8(dialog.RadioGroup1Items->checkedId());
    // The label's text holds the whole folder; only its painting is shortened.
    s.LogOrdner = dialog.Label3->text();
    s.LogWochenordner = dialog.CheckBox1->isChecked();
    s.LogMonatsordner = dialog.CheckBox2->isChecked();
    s.LogUnterordner = dialog.CheckBox3->isChecked();
    s.CatchPeak = dialog.CheckBox4->isChecked();
}

} // namespace ventolux
