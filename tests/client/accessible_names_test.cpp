// What a screen reader calls each edit and combo box of the client's dialogs: an edit by its own
// label, a list by the item it shows, with its label by relation.

#include "client/client_socket.h"
#include "client/clsersetting_dialog.h"
#include "client/font_dialog.h"
#include "client/locator.h"
#include "client/sonne.h"
#include "platform/clock.h"
#include "common/accessible_names.h"
#include "common/print_qstring.h"
#include "reports/program_settings.h"

#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

using namespace ventolux;

TEST(AccessibleNames, LocatorEditsHaveTheirRowsAndColumns)
{
    ProgramSettings settings;
    TLocator dialog(settings);
    const std::map<QString, QString> expected = {
        {"Edit3", "Locator"},
        {"Edit1", "Ziellocator"},
        {"Edit6", "Latitude (Dezimal)"},
        {"Edit7", "Longitude (Dezimal)"},
        {"Edit4", "Latitude (Grad.min.sec)"},
        {"Edit5", "Longitude (Grad.min.sec)"},
    };
    EXPECT_EQ(InputNames(dialog), expected);
}

// The colour list is named by the colour it shows and labelled by its label; the font chooser's
// own edit fields carry the names of their labels, none of them a value, and its lists are
// labelled too.
TEST(AccessibleNames, FontDialogFieldsHaveTheirLabels)
{
    TFontDialog dialog("FontDialog1");
    for (const auto& [color, name] : {std::pair{Qt::red, "Rot"}, std::pair{Qt::blue, "Blau"}}) {
        dialog.SetColor(color);
        EXPECT_EQ(AccessibleName(dialog.ColorChooser()), name);
    }
    EXPECT_EQ(LabelledBy(dialog.ColorChooser()), QStringList{"Farbe:"});
    for (QWidget* w : dialog.FontChooser()->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const QString name = AccessibleName(w);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_FALSE(name.isEmpty()) << edit->text().toStdString();
            EXPECT_NE(name, edit->text());
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            EXPECT_EQ(name, box->currentText());
            EXPECT_FALSE(LabelledBy(box).isEmpty()) << box->currentText().toStdString();
        }
    }
}

TEST(AccessibleNames, ClientServerEditsHaveTheirLabels)
{
    TClientSocket socket("ClientSocket1");
    const bool clientMode = false;
    Tclsersetting dialog(socket, clientMode);
    const std::map<QString, QString> expected = {
        {"Edit3", "Server IP"},
        {"Edit1", "Port"},
        {"Edit2", "Port"},
    };
    EXPECT_EQ(InputNames(dialog), expected);
}

TEST(AccessibleNames, SunWindowEditsHaveTheirLabels)
{
    platform::ClockFixture clock(QDateTime(QDate(2002, 12, 14), QTime(12, 0)));
    QWidget main;
    TfrmSonne sun(&main);
    const std::map<QString, QString> expected = {
        {"Edit1", QString::fromUtf8("östl. geogr. Länge")},
        {"Edit2", "geogr. Breite"},
        {"Edit3", "Tag im Jahr (Heute: 348)"},
        {"Edit4", "UTC-Differenz"},
    };
    EXPECT_EQ(InputNames(sun), expected);
}
