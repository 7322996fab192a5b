/*
 * Builds the two-tab ASYNOP settings dialog (file handling and report data), fills it from
 * ProgramSettings in FormShow, and writes the values back in RunAsynopDialog only after OK.
 * Showing the dialog also ensures a working file exists: if it is missing, AsynopNewFile writes a
 * new bulletin heading. The file's lines then go into a read-only memo. The subject field is
 * derived rather than stored: AbsenderChange rebuilds it from the sender edit and today's date.
 * The folder label and the name edit hold ASYNOPDatei split at its last slash, and OK joins them
 * again.
 */
#include "reports/asynopprop_dialog.h"

#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/text_file.h"
#include "reports/asynop_bulletin.h"
#include "reports/dialog_buttons.h"
#include "reports/folder_label.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ventolux {

Tasynopprop* asynopprop = nullptr;

namespace {

QLineEdit* NamedEdit(const char* name, QWidget* parent, const QString& text = QString())
{
    // The parent widget owns the new edit, as with any Qt child created with a parent. The object
    // name lets the widget be found by name, like the other Named helpers.
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox* NamedCheckBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* NamedLabel(const char* name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A caption in grid row `row`, its edit in the row below.
void AddCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QLineEdit* edit, int columns = 1)
{
    // The label shares the edit's parent, and setBuddy sends its mnemonic's focus to the edit.
    // Each call fills two grid rows, so callers step the row by 2: 0, 2, then 5 and 7 around
    // Label2 in row 4.
    auto* label = new QLabel(caption, edit->parentWidget());
    label->setBuddy(edit);
    grid->addWidget(label, row, column, 1, columns);
    grid->addWidget(edit, row + 1, column, 1, columns);
}

} // namespace

Tasynopprop::Tasynopprop(ProgramSettings& s, const QString& programFolder, QWidget* parent)
    : platform::TFormDialog(parent)
    , settings(s)
    , programFolder_(programFolder)
{
    setObjectName(QStringLiteral("asynopprop"));
    setWindowTitle(QStringLiteral("ASYNOP"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Both pages must exist before the connects below, because Absender and Button3 are created
    // inside them.
    TabSheet1 = CreateFilePage();
    TabSheet2 = CreateDataPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("Datei"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Daten"));

    QHBoxLayout* buttons = OkCancelRow(this, "OKButton", OKButton, "CancelButton", CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    // With a fixed size constraint, the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Absender, &QLineEdit::textChanged, this, &Tasynopprop::AbsenderChange);
    connect(Button3, &QPushButton::clicked, this, &Tasynopprop::Button3Click);
}

QWidget* Tasynopprop::CreateFilePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));

    auto* nameGroup = new QGroupBox(QStringLiteral("Dateiname"), page);
    Edit1 = NamedEdit("Edit1", nameGroup, QStringLiteral("asynop.txt"));
    (new QVBoxLayout(nameGroup))->addWidget(Edit1);

    Intervall = new QGroupBox(QStringLiteral("Intervall"), page);
    Intervall->setObjectName(QStringLiteral("Intervall"));
    Intervall->setToolTip(QStringLiteral("Um 00:00, 06:00, 12:00, 18:00 Uhr wird eine Datenzeile an die ASYNOP- "
                                         "Datei angehängt oder eine Datei erstellt"));
    IntervallItems = new QButtonGroup(Intervall);
    auto* intervalLayout = new QVBoxLayout(Intervall);
    const QString items[] = {QStringLiteral("Tageszusammenfassung"), QStringLiteral("4x pro Tag")};
    // Ids 0 and 1 follow the list order. Id 1 (four times a day) maps to ASYNOPIntervall true, and
    // id 0 to the day summary.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(items[i], Intervall);
        IntervallItems->addButton(b, i);
        intervalLayout->addWidget(b);
    }

    auto* folderGroup = new QGroupBox(QStringLiteral("Zielordner für ASYNOP-Datei"), page);
    Label3 = new FolderLabel(folderGroup);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button3 = new QPushButton(QStringLiteral("Durchsuchen..."), folderGroup);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto* folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(Label3, 1);
    folderLayout->addWidget(Button3);

    auto* archiveGroup = new QGroupBox(QStringLiteral("Archivieren"), page);
    CheckBox1 = NamedCheckBox("CheckBox1", QStringLiteral("ASYNOP Dateien archivieren"), archiveGroup);
    CheckBox2 = NamedCheckBox("CheckBox2", QStringLiteral("Einen Ordner für jeden Monat anlegen"), archiveGroup);
    CheckBox3 = NamedCheckBox("CheckBox3", QStringLiteral("Einen Ordner für jede Woche anlegen"), archiveGroup);
    auto* archiveLayout = new QVBoxLayout(archiveGroup);
    archiveLayout->addWidget(CheckBox1);
    archiveLayout->addWidget(CheckBox2);
    archiveLayout->addWidget(CheckBox3);

    auto* fileGroup = new QGroupBox(QStringLiteral("ASYNOP-Datei"), page);
    Memo1 = new QPlainTextEdit(fileGroup);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo keeps a fixed 520 by 160 size with no wrapping, so long report lines scroll
    // sideways instead of breaking.
    Memo1->setFixedSize(520, 160);
    (new QVBoxLayout(fileGroup))->addWidget(Memo1);

    auto* top = new QGridLayout;
    top->addWidget(nameGroup, 0, 0);
    top->addWidget(Intervall, 0, 1, 2, 1);
    top->addWidget(folderGroup, 1, 0);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(archiveGroup);
    layout->addWidget(fileGroup);
    return page;
}

QWidget* Tasynopprop::CreateDataPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));

    auto* fileGroup = new QGroupBox(QStringLiteral("Datei"), page);
    Absender = NamedEdit("Absender", fileGroup);
    Empf = NamedEdit("Empf", fileGroup);
    Betreff = NamedEdit("Betreff", fileGroup);
    // The subject is display only. Its text comes from AbsenderChange, and RunAsynopDialog never
    // copies it back; the stored ASYNOPBetreff is set only when a new file is started.
    Betreff->setEnabled(false);
    Label2 = NamedLabel("Label2",
                        QStringLiteral("Änderungen werden erst beim Erstellen der nächsten ASYNOP-Datei sichtbar"),
                        fileGroup);
    Edit2 = NamedEdit("Edit2", fileGroup);
    Edit3 = NamedEdit("Edit3", fileGroup);
    auto* fileGrid = new QGridLayout(fileGroup);
    AddCaptioned(fileGrid, 0, 0, QStringLiteral("Absender"), Absender);
    AddCaptioned(fileGrid, 0, 1, QStringLiteral("Empfänger"), Empf);
    AddCaptioned(fileGrid, 2, 0, QStringLiteral("Betreff"), Betreff);
    // Label2 spans both columns in row 4, between the subject (rows 2 and 3) and the two
    // extra-line edits (rows 5 to 8).
    fileGrid->addWidget(Label2, 4, 0, 1, 2);
    AddCaptioned(fileGrid, 5, 0, QStringLiteral("Zeile über Wetterdaten"), Edit2, 2);
    AddCaptioned(fileGrid, 7, 0, QStringLiteral("Zeile unter den Wetterdaten"), Edit3, 2);

    auto* placeGroup = new QGroupBox(QStringLiteral("Ortsangabe"), page);
    Edit6 = NamedEdit("Edit6", placeGroup);
    Edit4 = NamedEdit("Edit4", placeGroup);
    Edit5 = NamedEdit("Edit5", placeGroup);
    Label10 = NamedLabel("Label10",
                         QStringLiteral("wird aus Locator ermittelt oder 3 bzw. 4 stellige Angaben in 1/10 Grad"),
                         placeGroup);
    Label10->setWordWrap(true);
    auto* placeGrid = new QGridLayout(placeGroup);
    AddCaptioned(placeGrid, 0, 0, QStringLiteral("Erdquadrant (DL=1)"), Edit6);
    AddCaptioned(placeGrid, 0, 1, QStringLiteral("Latitude"), Edit4);
    AddCaptioned(placeGrid, 0, 2, QStringLiteral("Longitude"), Edit5);
    placeGrid->addWidget(Label10, 2, 0, 1, 3);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fileGroup);
    layout->addWidget(placeGroup);
    layout->addStretch();
    return page;
}

void Tasynopprop::FormShow()
{
    Absender->setText(settings.ASYNOPAbsender);
    // The subject also carries today's date when the sender is the one shown before.
    AbsenderChange();
    Empf->setText(settings.ASYNOPEmpf);
    IntervallItems->button(settings.ASYNOPIntervall ? 1 : 0)->setChecked(true);
    // Same split as the APRS dialog: with no slash the label is empty and the whole path becomes
    // the name.
    const int slash = settings.ASYNOPDatei.lastIndexOf(u'/');
    Label3->setText(settings.ASYNOPDatei.left(slash + 1));
    Edit1->setText(settings.ASYNOPDatei.mid(slash + 1));
    Edit2->setText(settings.ASYNOPVor);
    Edit3->setText(settings.ASYNOPNach);
    Edit4->setText(settings.ASYNOPLat);
    Edit5->setText(settings.ASYNOPLong);
    Edit6->setText(QString::number(settings.ASYNOPErdquadrant));
    CheckBox2->setChecked(settings.ASYNOPMonatsordner);
    CheckBox3->setChecked(settings.ASYNOPWochenordner);
    const QString work = AsynopWorkFile(programFolder_);
    // A missing working file gets a new heading now. As a side effect, settings.ASYNOPBetreff
    // changes even if the dialog is later cancelled. A failure shows AsynopNewFile's own error box
    // before the dialog opens.
    if (!QFileInfo::exists(work))
        AsynopNewFile(settings, programFolder_, platform::Now());
    // A working file that can be neither made nor read leaves the memo empty; the dialog opens.
    QStringList lines;
    try {
        // Only platform::Exception is caught here; any other exception leaves FormShow.
        lines = platform::ReadTextLines(work);
    } catch (const platform::Exception&) {
    }
    // The lines are joined with bare newlines, so the memo shows the file without its CR LF line
    // ends.
    Memo1->setPlainText(lines.join(u'\n'));
    CheckBox1->setChecked(settings.ASYNOPArchiv);
}

void Tasynopprop::AbsenderChange()
{
    // Built from the local date and the same "ASYNOP " + sender + " " + dd.mm.yy form that
    // AsynopNewFile stores. For sender "DL1AB" this gives "ASYNOP DL1AB 05.03.24".
    Betreff->setText("ASYNOP " + Absender->text() + " "
                     + platform::FormatDateTime(QStringLiteral("dd.mm.yy"), platform::Date()));
}

void Tasynopprop::Button3Click()
{
    // ordner is the shared folder picker; while it is null the button does nothing.
    if (ordner)
        ChooseFolder(*ordner, *Label3);
}

void RunAsynopDialog(Tasynopprop& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return;
    ProgramSettings& s = dialog.settings;
    // An empty folder stands for the program folder, the default of every folder setting.
    QString folder = dialog.Label3->text();
    // Unlike the APRS dialog, an empty folder is replaced by the program folder, and a slash is
    // added when missing. For example, the label "D:/wx" and the name "asynop.txt" give
    // "D:/wx/asynop.txt".
    if (folder.isEmpty())
        folder = dialog.ProgramFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    s.ASYNOPDatei = folder + dialog.Edit1->text();
    s.ASYNOPEmpf = dialog.Empf->text();
    s.ASYNOPAbsender = dialog.Absender->text();
    // Changing the interval takes effect from the next AsynopTick round, which reads
    // ASYNOPIntervall each time.
    s.ASYNOPIntervall = dialog.IntervallItems->checkedId() == 1;
    s.ASYNOPNach = dialog.Edit3->text();
    s.ASYNOPVor = dialog.Edit2->text();
    s.ASYNOPArchiv = dialog.CheckBox1->isChecked();
    s.ASYNOPLat = dialog.Edit4->text();
    s.ASYNOPLong = dialog.Edit5->text();
    // Not checked: the setting keeps the low 8 bits, as a byte does.
    s.ASYNOPErdquadrant = quint8(platform::StrToInt(dialog.Edit6->text()));
    s.ASYNOPWochenordner = dialog.CheckBox3->isChecked();
    s.ASYNOPMonatsordner = dialog.CheckBox2->isChecked();
}

} // namespace ventolux
