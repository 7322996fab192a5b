// What a screen reader calls each edit and combo box of the client's dialogs: its own label.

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

// The colour box is named by its label whatever colour it shows; the font chooser's own fields
// carry the names of their labels too, none of them a value.
TEST(AccessibleNames, FontDialogFieldsHaveTheirLabels)
{
    TFontDialog dialog("FontDialog1");
    dialog.SetColor(Qt::red);
    EXPECT_EQ(AccessibleName(dialog.ColorChooser()), "Farbe:");
    for (QWidget* w : dialog.FontChooser()->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const QString name = AccessibleName(w);
        QString value;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            value = edit->text();
        else
            value = static_cast<QComboBox*>(w)->currentText();
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className() << " " << value.toStdString();
        EXPECT_NE(name, value) << w->metaObject()->className();
    }
}

TEST(AccessibleNames, ClientServerEditsHaveTheirLabels)
{
    TClientSocket socket("ClientSocket1");
    Tclsersetting dialog(socket);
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
