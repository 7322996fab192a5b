/*
 * Builds the APRS settings dialog, fills it from ProgramSettings each time it is shown, and copies
 * the edited values back only after OK. FormShow first runs the injected writer, so the read-only
 * memo shows a freshly written file. It then splits APRSDatei at its last slash into the folder
 * label and the name edit, and RunAprsDialog joins the two again. The dialog keeps a reference to
 * the settings, so they must outlive it; Cancel leaves them untouched.
 */
#include "reports/aprsprop_dialog.h"

#include "platform/locale.h"
#include "reports/dialog_buttons.h"
#include "reports/folder_label.h"
#include "platform/text_file.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ventolux {

Taprsprop* aprsprop = nullptr;

// Settings are held by reference, so RunAprsDialog writes straight into the caller's object.
// writeAprsFile may be empty; FormShow checks it before calling.
Taprsprop::Taprsprop(ProgramSettings& s, std::function<void()> writeAprsFile, QWidget* parent)
    : platform::TFormDialog(parent)
    , settings(s)
    , writeAprsFile_(std::move(writeAprsFile))
{
    setObjectName("aprsprop");
    setWindowTitle("APRS ");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* nameGroup = new QGroupBox("Dateiname", this);
    Edit1 = new QLineEdit("aprs.txt", nameGroup);
    Edit1->setObjectName("Edit1");
    (new QVBoxLayout(nameGroup))->addWidget(Edit1);

    RadioGroup2 = new QGroupBox("Verwendete Zeiteinstellung", this);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2Items = new QButtonGroup(RadioGroup2);
    auto* radioLayout = new QVBoxLayout(RadioGroup2);
    const char* items[] = {"Wetterstation", "Rechner"};
    // Button ids 0 and 1 follow the list order. FormShow and RunAprsDialog both read id 1 as the
    // PC clock (APRSRechnerZeit true) and id 0 as the station's time.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(items[i], RadioGroup2);
        RadioGroup2Items->addButton(b, i);
        radioLayout->addWidget(b);
    }

    auto* folderGroup = new QGroupBox("Zielordner für APRS-Datei", this);
    Label3 = new FolderLabel(folderGroup);
    Label3->setObjectName("Label3");
    Button3 = new QPushButton("Durchsuchen...", folderGroup);
    Button3->setObjectName("Button3");
    auto* folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(Label3, 1);
    folderLayout->addWidget(Button3);

    auto* intervalGroup = new QGroupBox("APRS-Intervall", this);
    Edit2 = new QLineEdit(intervalGroup);
    Edit2->setObjectName("Edit2");
    auto* intervalLayout = new QHBoxLayout(intervalGroup);
    auto* intervalCaption = new QLabel("APRS-Datei alle", intervalGroup);
    intervalCaption->setBuddy(Edit2);
    intervalLayout->addWidget(intervalCaption);
    intervalLayout->addWidget(Edit2);
    intervalLayout->addWidget(new QLabel("Minuten erstellen.", intervalGroup));

    auto* frameGroup = new QGroupBox("Aktueller APRS-Frame", this);
    Memo1 = new QPlainTextEdit(frameGroup);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    (new QVBoxLayout(frameGroup))->addWidget(Memo1);

    QHBoxLayout* buttons = OkCancelRow(this, "OKButton", OKButton, "CancelButton", CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    layout->addWidget(RadioGroup2);
    layout->addWidget(folderGroup);
    layout->addWidget(intervalGroup);
    layout->addWidget(frameGroup);
    layout->addLayout(buttons);

    connect(Button3, &QPushButton::clicked, this, &Taprsprop::Button3Click);
}

void Taprsprop::FormShow()
{
    // The write comes first, so the memo filled below reads the file it just produced rather than
    // an older one.
    if (writeAprsFile_)
        writeAprsFile_();
    RadioGroup2Items->button(settings.APRSRechnerZeit ? 1 : 0)->setChecked(true);
    // Splits at the last slash: "C:/wx/aprs.txt" gives the label "C:/wx/" and the edit "aprs.txt".
    // With no slash, lastIndexOf gives -1, so the label is empty and the whole value goes to the
    // name.
    const int slash = settings.APRSDatei.lastIndexOf(u'/');
    Label3->setText(settings.APRSDatei.left(slash + 1));
    Edit1->setText(settings.APRSDatei.mid(slash + 1));
    Edit2->setText(QString::number(settings.APRSIntervall));
    // A file that cannot be read shows as an empty frame; the dialog still opens.
    QFile file(settings.APRSDatei);
    QString text = file.open(QIODevice::ReadOnly) ? platform::FromAnsi(file.readAll()) : QString();
    // Carriage returns and one trailing newline are dropped, so a file ending in CR LF shows no
    // empty last line.
    text.remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    Memo1->setPlainText(text);
}

void Taprsprop::Button3Click()
{
    // ordner is the shared folder picker; while it is null the button does nothing.
    if (ordner)
        ChooseFolder(*ordner, *Label3);
}

void RunAprsDialog(Taprsprop& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return;
    ProgramSettings& s = dialog.settings;
    s.APRSRechnerZeit = dialog.RadioGroup2Items->checkedId() == 1;
    const QString folder = dialog.Label3->text();
    // An empty folder keeps the bare name, which lies beside the program as before.
    s.APRSDatei = folder.isEmpty() || folder.endsWith(u'/') ? folder + dialog.Edit1->text()
                                                            : folder + u'/' + dialog.Edit1->text();
    // The parsed number is cast to 16 bits, so the setting keeps its low 16 bits.
    s.APRSIntervall = quint16(platform::StrToInt(dialog.Edit2->text()));
}

} // namespace ventolux
