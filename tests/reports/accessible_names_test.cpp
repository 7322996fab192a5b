// What a screen reader calls each edit and combo box of the report dialogs: an edit and a box one
// types into by its own label, a list by the item it shows, with its label by relation.

#include "common/accessible_names.h"
#include "common/print_qstring.h"
#include "platform/timer.h"
#include "reports/algprop_dialog.h"
#include "reports/aprsprop_dialog.h"
#include "reports/asynopprop_dialog.h"
#include "reports/logprop_dialog.h"
#include "reports/mailprop_dialog.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"
#include "reports/wingt_dialog.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ventolux;

namespace {

using Names = std::map<QString, QString>;

// What the dialogs take from the program.
struct Program {
    // The settings come from ProgramSettings::Defaults on the given folder, which the test passes
    // with a trailing slash.
    explicit Program(const QString& folder) : folder(folder), settings(ProgramSettings::Defaults(folder)) {}
    QString folder;
    ProgramSettings settings;
    ProfileTable profiles;
    TPasswordDlg prompt;
    // Time strings handed to the Twingtprop dialog, which takes them from the program.
    QString nextImportTime = "12:00";
    QString nextReadTime = "18:45";
    Tordner ordner;
    platform::TTimer logtimer;
};

// make builds a fresh dialog from the run's Program. expected maps each edit's or box's objectName
// to the name InputNames should report; lists maps objectNames to the ListLabel that ListLabels
// should report.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(Program&)> make;
    Names expected;
    std::map<QString, ListLabel> lists;
};

// gtest prints the parameter with this in failure messages, so only the case name appears instead
// of the struct's bytes.
void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class AccessibleNamesTest : public ::testing::TestWithParam<DialogCase> {
protected:
    // Each run gets its own directory, used as the folder of its Program.
    QTemporaryDir dir;
};

} // namespace

TEST_P(AccessibleNamesTest, EveryEditAndComboBoxTellsItsOwnLabel)
{
    Program program(dir.path() + "/");
    const std::unique_ptr<QWidget> dialog = GetParam().make(program);
    // Names are compared before any box changes its selection, so a list is still named after its
    // initial item.
    EXPECT_EQ(InputNames(*dialog), GetParam().expected);
    EXPECT_EQ(ListLabels(*dialog), GetParam().lists);
    // A list's name follows the item it shows, a box one types into keeps its name; the labels stay.
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        // Index 1 is selected below, so boxes with fewer than two items are skipped.
        if (box->count() < 2)
            continue;
        box->setCurrentIndex(1);
        // An editable box must keep its name from expected; any other box must take the text of
        // item 1. For Profile's ComboBox1, with items Read and DB0ABC, the name would move from
        // Read to DB0ABC if the box is not editable.
        const QString name = box->isEditable() ? GetParam().expected.at(box->objectName()) : box->itemText(1);
        EXPECT_EQ(AccessibleName(box), name) << box->objectName().toStdString();
    }
    // Changing the selection must leave the label relations as they were.
    EXPECT_EQ(ListLabels(*dialog), GetParam().lists);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, AccessibleNamesTest,
    ::testing::Values(
        DialogCase{"Profile",
                   [](Program& p) -> std::unique_ptr<QWidget> {
                       auto dialog = std::make_unique<Tmailprop>(p.profiles, p.prompt);
                       // Items are added after construction, so the expected name Read is the item
                       // the list shows first.
                       dialog->ComboBox1->addItems({"Read", "DB0ABC"});
                       return dialog;
                   },
                   {{"ComboBox1", "Read"},
                    {"Edit1", "Empfänger"},
                    {"Edit2", "Absender"},
                    {"Edit3", "Betreff"},
                    {"memo1", "Kurzer Text VOR den Wetterdaten"},
                    {"memo2", "Kurzer Text NACH den Wetterdaten"},
                    {"Edit4", "1x täglich um Uhr"}},
                   {{"ComboBox1", {{"Profil wählen"}, ""}}}},
        DialogCase{"Neues Profil",
                   [](Program&) -> std::unique_ptr<QWidget> {
                       // The dialog needs nothing from Program, so the parameter is unnamed.
                       return std::make_unique<TPasswordDlg>();
                   },
                   {{"Password", "Name eingeben:"}}, {}},
        DialogCase{"WinGT Einstellungen",
                   [](Program& p) -> std::unique_ptr<QWidget> {
                       return std::make_unique<Twingtprop>(p.settings, p.folder, p.nextImportTime, p.nextReadTime,
                                                           p.ordner);
                   },
                   {{"Edit1", "Zeit (hhmm)"}, {"Edit2", "Zeit (hhmm)"}}, {}},
        DialogCase{"Allgemein",
                   [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<TAlgprop>(p.settings);
                   },
                   {{"UTCdelta", "Zeitzone"}},
                   {{"UTCdelta", {{"Zeitzone"}, ""}}}},
        DialogCase{"Wetterlog Einstellungen",
                   [](Program& p) -> std::unique_ptr<QWidget> {
                       return std::make_unique<Tlogprop>(p.settings, p.logtimer);
                   },
                   {{"Edit1", "Snapshot alle"}}, {}},
        DialogCase{"APRS",
                   [](Program& p) -> std::unique_ptr<QWidget> {
                       // APRS is given nullptr as its second argument; the names are still
                       // expected for all three edits.
                       return std::make_unique<Taprsprop>(p.settings, nullptr);
                   },
                   {{"Edit1", "Dateiname"}, {"Edit2", "APRS-Datei alle"}, {"Memo1", "Aktueller APRS-Frame"}}, {}},
        DialogCase{"ASYNOP",
                   [](Program& p) -> std::unique_ptr<QWidget> {
                       return std::make_unique<Tasynopprop>(p.settings, p.folder);
                   },
                   {{"Edit1", "Dateiname"},
                    {"Memo1", "ASYNOP-Datei"},
                    {"Absender", "Absender"},
                    {"Empf", "Empfänger"},
                    {"Betreff", "Betreff"},
                    {"Edit2", "Zeile über Wetterdaten"},
                    {"Edit3", "Zeile unter den Wetterdaten"},
                    {"Edit6", "Erdquadrant (DL=1)"},
                    {"Edit4", "Latitude"},
                    {"Edit5", "Longitude"}}, {}},
        DialogCase{"Ordner wählen...",
                   [](Program&) -> std::unique_ptr<QWidget> {
                       return std::make_unique<Tordner>();
                   },
                   {{"DriveComboBox1", "/"}},
                   {{"DriveComboBox1", {{}, "Laufwerk"}}}}),
    [](const auto& info) {
        std::string name;
        // Only ASCII letters and digits are kept, because gtest accepts only those and underscores
        // in parameter names. "WinGT Einstellungen" becomes "WinGTEinstellungen", and the bytes of
        // a character like ä are dropped as well.
        for (char c : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });
