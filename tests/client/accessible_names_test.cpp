// What a screen reader calls each edit and combo box of the client's dialogs: its own label.

#include "client/font_dialog.h"
#include "client/locator.h"
#include "common/accessible_names.h"
#include "common/print_qstring.h"
#include "reports/program_settings.h"

#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>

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
