/*
 * Builds the "WinGT Einstellungen" dialog and stores what it holds. CreatePage makes two pages of
 * the same shape (import and read), each with a folder label, a time edit, a sorted schedule list
 * and a "manual" box; the read page also gets CheckBox3. FormShow fills the widgets from the
 * shared ProgramSettings, the caller's next-time strings and the two schedule lists in rorav.ini.
 * StoreWinGTDialog copies them back, and RunWinGTDialog calls it only when exec returns Accepted.
 * While a time edit has focus, its "=>" button is the default, so Enter adds the typed time.
 */
#include "reports/wingt_dialog.h"

#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "reports/folder_label.h"
#include "reports/key_filter.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"
#include "reports/schedule.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ventolux {

// Starts null; nothing in this file assigns it.
Twingtprop* wingtprop = nullptr;

namespace {

// Shown by AddTime when the edit's text fails IsScheduleTime.
const QString FormatWarning = QStringLiteral("Bitte die Zeiten im Format hhmm angeben");
// Shown by AddTime when the list already holds MaxScheduleEntries items.
const QString FullListWarning = QStringLiteral("Es können höchstens 255 Zeiten eingetragen werden");

// Four digits hhmm of a time of day from 0000 to 2359.
bool IsScheduleTime(const QString& text)
{
    // "930" fails here; the hour must have two digits, as in "0930".
    if (text.size() != 4)
        return false;
    // Checking every character first means toInt below never sees a sign or a blank.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // "2359" passes, while "2400" (24 > 23) and "1260" (60 > 59) fail.
    return text.left(2).toInt() <= 23 && text.mid(2).toInt() <= 59;
}

// An empty label gives the program folder as it is; "C:/wx" becomes "C:/wx/", and "C:/wx/" stays
// unchanged.
QString FolderWithSlash(const QString& folder, const QString& programFolder)
{
    if (folder.isEmpty())
        return programFolder;
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Gives the button an object name so it can be found by its form name.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* Label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// The two next-time strings are kept as references, so the caller's strings must outlive the
// dialog. FormShow then shows whatever they hold at that moment.
Twingtprop::Twingtprop(ProgramSettings& settings, const QString& programFolder, const QString& nextImportTime,
                       const QString& nextReadTime, Tordner& ordner, QWidget* parent)
    : platform::TFormDialog(parent)
    , settings_(settings)
    , programFolder_(programFolder)
    , nextImportTime_(nextImportTime)
    , nextReadTime_(nextReadTime)
    , ordner_(ordner)
{
    setObjectName("wingtprop");
    setWindowTitle("WinGT Einstellungen");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // CreatePage(true) sets the import members and CreatePage(false) sets the read members,
    // CheckBox3 included.
    TabSheet1 = CreatePage(true);
    TabSheet2 = CreatePage(false);
    PageControl1->addTab(TabSheet1, "Importdatei");
    PageControl1->addTab(TabSheet2, "Readdatei");

    Button3 = Button("Button3", "OK", this);
    Button4 = Button("Button4", "Abbrechen", this);
    // OK starts as the default button; MakeDefault moves that role while a time edit has focus.
    Button3->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    // The fixed size is the layout's size hint, widened to at least 360 by 380.
    setFixedSize(sizeHint().expandedTo(QSize(360, 380)));

    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // These connections use the pointers that CreatePage set above, so they must stay after the
    // two CreatePage calls.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    // Both edits are filtered by eventFilter below, which limits typing and moves the default
    // button.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

// Builds one page. The object names and the members the widgets are stored in depend on `import`,
// so each page keeps its own form names.
QWidget* Twingtprop::CreatePage(bool import)
{
    auto* page = new QWidget(PageControl1);
    page->setObjectName(import ? "TabSheet1" : "TabSheet2");

    auto* folderBox = new QGroupBox(import ? "WinGT Importverzeichnis" : "WinGT Readverzeichnis", page);
    folderBox->setObjectName(import ? "GroupBox1" : "GroupBox3");
    auto* folder = new FolderLabel(folderBox);
    folder->setObjectName(import ? "Label4" : "Label6");
    QPushButton* browse = Button(import ? "Button1" : "Button2", "Durchsuchen...", folderBox);
    auto* folderLayout = new QHBoxLayout(folderBox);
    folderLayout->addWidget(folder, 1);
    folderLayout->addWidget(browse);

    auto* scheduleBox = new QGroupBox("Zeitplan (Rechnerzeit)", page);
    scheduleBox->setObjectName(import ? "GroupBox2" : "GroupBox4");
    QLabel* nextCaption = Label(import ? "Label1" : "Label3", "Nächster Termin:", scheduleBox);
    QLabel* next = Label(import ? "Label2" : "Label5", QString(), scheduleBox);
    QFont bold = next->font();
    bold.setBold(true);
    // The next time is shown bold at one and a half times the label's point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    next->setFont(bold);
    QLabel* timeCaption = Label(import ? "Label7" : "Label8", "Zeit (hhmm)", scheduleBox);
    auto* edit = new QLineEdit(scheduleBox);
    edit->setObjectName(import ? "Edit1" : "Edit2");
    timeCaption->setBuddy(edit);
    QPushButton* add = Button(import ? "Button5" : "Button6", "=>", scheduleBox);
    auto* list = new QListWidget(scheduleBox);
    list->setObjectName(import ? "ListBox1" : "ListBox2");
    // Entries are zero-padded "hh:mm" text, so sorting by text is also sorting by time: "09:30"
    // comes before "14:05".
    list->setSortingEnabled(true);
    // One selection at most; DeleteTime acts on the first selected item.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QPushButton* remove = Button(import ? "Button7" : "Button8", "löschen", scheduleBox);

    auto* grid = new QGridLayout(scheduleBox);
    grid->addWidget(nextCaption, 0, 0);
    grid->addWidget(next, 0, 1, 1, 2);
    grid->addWidget(timeCaption, 1, 0);
    grid->addWidget(edit, 2, 0);
    grid->addWidget(add, 2, 1);
    // The list spans rows 1 to 3 of column 2, beside the caption, the edit and the "=>" button.
    grid->addWidget(list, 1, 2, 3, 1);
    grid->addWidget(remove, 4, 2);

    auto* manual = new QCheckBox("Nur manuell erstellen", page);
    manual->setObjectName(import ? "CheckBox1" : "CheckBox2");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(folderBox);
    layout->addWidget(scheduleBox);
    layout->addWidget(manual);

    if (import) {
        Label4 = folder;
        Button1 = browse;
        GroupBox1 = folderBox;
        GroupBox2 = scheduleBox;
        Label1 = nextCaption;
        Label2 = next;
        Label7 = timeCaption;
        Edit1 = edit;
        Button5 = add;
        ListBox1 = list;
        Button7 = remove;
        CheckBox1 = manual;
    } else {
        Label6 = folder;
        Button2 = browse;
        GroupBox3 = folderBox;
        GroupBox4 = scheduleBox;
        Label3 = nextCaption;
        Label5 = next;
        Label8 = timeCaption;
        Edit2 = edit;
        Button6 = add;
        ListBox2 = list;
        Button8 = remove;
        CheckBox2 = manual;
        CheckBox3 = new QCheckBox("einmal pro Minute", page);
        CheckBox3->setObjectName("CheckBox3");
        layout->addWidget(CheckBox3);
    }
    return page;
}

QString Twingtprop::IniFileName() const
{
    // Plain concatenation, so programFolder_ must already end in "/".
    return programFolder_ + "rorav.ini";
}

// Every widget is refilled from settings and rorav.ini. The lists are cleared before loading, so
// showing the dialog again does not duplicate entries.
void Twingtprop::FormShow()
{
    Label4->setText(settings_.WinGTImport);
    Label6->setText(settings_.WinGTRead);
    Edit1->clear();
    Edit2->clear();
    CheckBox1->setChecked(settings_.ImportManuell);
    CheckBox2->setChecked(settings_.ReadManuell);
    Label2->setText(nextImportTime_);
    Label5->setText(nextReadTime_);
    const platform::TIniFile ini(IniFileName());
    ListBox2->clear();
    ListBox2->addItems(LoadScheduleList(ini, "Read"));
    ListBox1->clear();
    ListBox1->addItems(LoadScheduleList(ini, "Import"));
    // setChecked does not emit clicked, so the CheckBox2/CheckBox3 exclusion is not applied to the
    // loaded values.
    CheckBox3->setChecked(settings_.ReadMinute);
}

bool Twingtprop::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two time edits are handled here; any other watched object goes straight to the base
    // filter.
    if (watched != Edit1 && watched != Edit2)
        return QDialog::eventFilter(watched, event);
    const bool import = watched == Edit1;
    // An event that FilterInputMethodText reports as handled is swallowed before the key checks.
    if (FilterInputMethodText(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Only digits and Backspace are typed; keys without a character (arrows, Delete,
        // Enter for the default button) keep their work. A paste from the keyboard is a typed
        // character too and is discarded.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) || !KeyReachesFilteredEdit(*key))
            return true;
        break;
    }
    // Clicking or tabbing into an edit makes its "=>" button the default, so Enter adds the typed
    // time instead of closing the dialog.
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        import ? Edit1Enter() : Edit2Enter();
        break;
    // Leaving the edit gives the default back to OK.
    case QEvent::FocusOut:
        import ? Edit1Exit() : Edit2Exit();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void Twingtprop::MakeDefault(QPushButton* button)
{
    // Clearing the other two buttons first leaves at most one default among OK and the two "=>"
    // buttons; Button4 and the remaining buttons are not touched.
    for (QPushButton* b : {Button3, Button5, Button6})
        if (b != button)
            b->setDefault(false);
    button->setDefault(true);
}

void Twingtprop::Edit1Enter() { MakeDefault(Button5); }
void Twingtprop::Edit1Exit() { MakeDefault(Button3); }
void Twingtprop::Edit2Enter() { MakeDefault(Button6); }
void Twingtprop::Edit2Exit() { MakeDefault(Button3); }

void Twingtprop::Button1Click()
{
    // Label4's text is what StoreWinGTDialog later reads for WinGTImport.
    ChooseFolder(ordner_, *Label4);
}

void Twingtprop::Button2Click()
{
    // Label6's text is what StoreWinGTDialog later reads for WinGTRead.
    ChooseFolder(ordner_, *Label6);
}

// "0930" is added as "09:30". The same time can be added twice, since nothing checks for
// duplicates.
void Twingtprop::AddTime(QLineEdit* edit, QListWidget* list)
{
    const QString text = edit->text();
    if (!IsScheduleTime(text))
        platform::MessageBox(FormatWarning, "Warnung", platform::Buttons::OK, platform::Icon::Warning);
    else if (list->count() >= MaxScheduleEntries)
        platform::MessageBox(FullListWarning, "Warnung", platform::Buttons::OK, platform::Icon::Warning);
    else
        list->addItem(text.left(2) + ":" + text.mid(2));
    // The edit is emptied and focused again on every path, warnings included.
    edit->clear();
    edit->setFocus();
}

void Twingtprop::Button5Click() { AddTime(Edit1, ListBox1); }
void Twingtprop::Button6Click() { AddTime(Edit2, ListBox2); }

// After a delete, the selection moves to the item that took the deleted row. For example, deleting
// row 1 of three selects the former row 2; deleting the last row clears the selection.
void Twingtprop::DeleteTime(QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = list->row(selected.front());
    delete list->takeItem(row);
    if (row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void Twingtprop::Button7Click() { DeleteTime(ListBox1); }
void Twingtprop::Button8Click() { DeleteTime(ListBox2); }

// A click that would check both "Nur manuell" and "einmal pro Minute" is undone, so the click
// never leaves both checked.
void Twingtprop::CheckBox2Click()
{
    if (CheckBox2->isChecked() && CheckBox3->isChecked())
        CheckBox2->setChecked(false);
}

void Twingtprop::CheckBox3Click()
{
    if (CheckBox3->isChecked() && CheckBox2->isChecked())
        CheckBox3->setChecked(false);
}

// With sorting enabled, list order is also time order.
QStringList ListEntries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

void StoreWinGTDialog(const Twingtprop& dialog, QString& nextReadTime, QString& nextImportTime)
{
    // Settings are written through the reference the dialog was built with.
    ProgramSettings& settings = dialog.Settings();
    settings.WinGTImport = FolderWithSlash(dialog.Label4->text(), dialog.ProgramFolder());
    settings.WinGTRead = FolderWithSlash(dialog.Label6->text(), dialog.ProgramFolder());
    platform::TIniFile ini(dialog.IniFileName());
    // Both schedules are saved before the next times are computed from the same ini object.
    SaveScheduleList(ini, ListEntries(*dialog.ListBox1), "Import");
    SaveScheduleList(ini, ListEntries(*dialog.ListBox2), "Read");
    settings.ReadMinute = dialog.CheckBox3->isChecked();
    settings.ReadManuell = dialog.CheckBox2->isChecked();
    settings.ImportManuell = dialog.CheckBox1->isChecked();
    nextReadTime = NextScheduleTime(ini, "Read");
    nextImportTime = NextScheduleTime(ini, "Import");
}

void RunWinGTDialog(Twingtprop& dialog, QString& nextReadTime, QString& nextImportTime)
{
    // On Abbrechen, no setting, schedule or next time is changed.
    if (dialog.exec() == QDialog::Accepted)
        StoreWinGTDialog(dialog, nextReadTime, nextImportTime);
}

} // namespace ventolux
