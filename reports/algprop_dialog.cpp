/*
 * Builds the "Allgemein" settings dialog and moves values between it and ProgramSettings. FormShow
 * copies the settings into the widgets, and StoreAlgpropDialog copies them back once
 * RunAlgpropDialog's modal run ends with OK; "Abbrechen" leaves the settings untouched. The
 * rain-gauge radio buttons are read through a button group by id. The time zone is an editable
 * combo box whose text is matched back to one of the 25 list items.
 */
#include "reports/algprop_dialog.h"

#include "reports/program_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ventolux {

TAlgprop* Algprop = nullptr;

// For example, index 11 is "+01" and index 12 is "0".
const QStringList UTCdeltaItems = {"+12", "+11", "+10", "+09", "+08", "+07", "+06", "+05", "+04",
                                   "+03", "+02", "+01", "0",   "-01", "-02", "-03", "-04", "-05",
                                   "-06", "-07", "-08", "-09", "-10", "-11", "-12"};

namespace {

QCheckBox* CheckBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TAlgprop::TAlgprop(ProgramSettings& settings, QWidget* parent)
    : platform::TFormDialog(parent)
    , settings_(settings)
{
    setObjectName("Algprop");
    setWindowTitle("Allgemein");

    GroupBox1 = new QGroupBox("Automatisch erstellen", this);
    GroupBox1->setObjectName("GroupBox1");
    Label1 = new QLabel("Folgende Dateien bei Aktivierung automatisch erstellen:", GroupBox1);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    CheckBox1 = CheckBox("CheckBox1", "Import (WinGT)", GroupBox1);
    CheckBox2 = CheckBox("CheckBox2", "Read (WinGT)", GroupBox1);
    CheckBox3 = CheckBox("CheckBox3", "LogUpdate", GroupBox1);
    CheckBox4 = CheckBox("CheckBox4", "APRS", GroupBox1);
    auto* autoLayout = new QVBoxLayout(GroupBox1);
    autoLayout->addWidget(Label1);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        autoLayout->addWidget(box);

    GroupBox2 = new QGroupBox("TOP, GP und andere", this);
    GroupBox2->setObjectName("GroupBox2");
    CheckBox5 = CheckBox("CheckBox5", "EOF Kennung anhängen", GroupBox2);
    Label2 = new QLabel("CTRL + Z", GroupBox2);
    Label2->setObjectName("Label2");
    auto* eofLayout = new QVBoxLayout(GroupBox2);
    eofLayout->addWidget(CheckBox5);
    eofLayout->addWidget(Label2);

    RadioGroup1 = new QGroupBox("Regenmesser", this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioButtonNormal = new QRadioButton("Normal ", RadioGroup1);
    RadioButtonNormal->setObjectName("RadioButtonNormal");
    RadioButtonUmbau = new QRadioButton("Umbau (235mm)", RadioGroup1);
    RadioButtonUmbau->setObjectName("RadioButtonUmbau");
    rainGauge_ = new QButtonGroup(this);
    // These ids are what RadioGroup1Index returns and what SetRadioGroup1Index takes;
    // StoreAlgpropDialog maps id 0 to NormalRegen.
    rainGauge_->addButton(RadioButtonNormal, 0);
    rainGauge_->addButton(RadioButtonUmbau, 1);
    // The "beheizt" box sits in the rain-gauge group but not in the button group, so it is checked
    // independently of the radio buttons.
    CheckBox6 = CheckBox("CheckBox6", "beheizt", RadioGroup1);
    auto* rainLayout = new QVBoxLayout(RadioGroup1);
    rainLayout->addWidget(RadioButtonNormal);
    rainLayout->addWidget(RadioButtonUmbau);
    rainLayout->addWidget(CheckBox6);

    UTC = new QGroupBox("Zeitzone", this);
    UTC->setObjectName("UTC");
    UTCdelta = new QComboBox(UTC);
    UTCdelta->setObjectName("UTCdelta");
    // The field is editable so a value can be typed, and NoInsert keeps typed text out of the
    // list. That is why UTCdeltaIndex matches the text instead of trusting the index.
    UTCdelta->setEditable(true);
    UTCdelta->setInsertPolicy(QComboBox::NoInsert);
    UTCdelta->addItems(UTCdeltaItems);
    // Starts at index 11, "+01", until FormShow sets the stored index.
    UTCdelta->setCurrentIndex(11);
    auto* utcLayout = new QVBoxLayout(UTC);
    utcLayout->addWidget(UTCdelta);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Abbrechen", this);
    Button2->setObjectName("Button2");
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    auto* right = new QVBoxLayout;
    right->addWidget(RadioGroup1);
    right->addWidget(UTC);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

int TAlgprop::RadioGroup1Index() const
{
    // checkedId gives -1 when neither radio button is checked, and StoreAlgpropDialog stores that
    // as NormalRegen false.
    return rainGauge_->checkedId();
}

void TAlgprop::SetRadioGroup1Index(int index)
{
    // Ids other than 0 and 1 have no button, so the current choice stays.
    if (QAbstractButton* button = rainGauge_->button(index))
        button->setChecked(true);
}

int TAlgprop::UTCdeltaIndex() const
{
    const int index = UTCdelta->currentIndex();
    const QString text = UTCdelta->currentText();
    // The current index counts only while the edit still shows that item's text. Typed text is
    // looked up instead: "-03" finds index 15, and "5" finds nothing and gives -1.
    if (index >= 0 && UTCdelta->itemText(index) == text)
        return index;
    return UTCdelta->findText(text, Qt::MatchFixedString);
}

void TAlgprop::FormShow()
{
    SetRadioGroup1Index(settings_.NormalRegen ? 0 : 1);
    CheckBox1->setChecked(settings_.autoImport);
    CheckBox2->setChecked(settings_.autoRead);
    CheckBox3->setChecked(settings_.autoLog);
    CheckBox4->setChecked(settings_.autoAPRS);
    CheckBox5->setChecked(settings_.EOFKennung);
    CheckBox6->setChecked(settings_.regnBeheizt);
    const int index = settings_.ZeitzoneIndex;
    // A stored index past the list's end clears the selection; for example, 25 with 25 items gives
    // -1.
    UTCdelta->setCurrentIndex(index < UTCdelta->count() ? index : -1);
}

void StoreAlgpropDialog(const TAlgprop& dialog)
{
    ProgramSettings& settings = dialog.Settings();
    settings.NormalRegen = dialog.RadioGroup1Index() == 0;
    settings.autoImport = dialog.CheckBox1->isChecked();
    settings.autoRead = dialog.CheckBox2->isChecked();
    settings.autoLog = dialog.CheckBox3->isChecked();
    settings.autoAPRS = dialog.CheckBox4->isChecked();
    settings.EOFKennung = dialog.CheckBox5->isChecked();
    // Without a selected item the time zone stays as it was.
    const int index = dialog.UTCdeltaIndex();
    if (index >= 0) {
        settings.ZeitzoneIndex = quint8(index);
        // Zeitzone takes the item's number, so "+05" gives 5 and "-10" gives -10.
        settings.Zeitzone = dialog.UTCdelta->itemText(index).toInt();
    }
    settings.regnBeheizt = dialog.CheckBox6->isChecked();
}

void RunAlgpropDialog(TAlgprop& dialog)
{
    // Any result other than Accepted, including closing the window, stores nothing.
    if (dialog.exec() == QDialog::Accepted)
        StoreAlgpropDialog(dialog);
}

} // namespace ventolux
