/*
 * Builds the About dialog: two German text labels above an OK button, with OK closing the dialog
 * as accepted.
 */
#include "relay/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace portello {

Taboutbox::Taboutbox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutbox"));
    setWindowTitle(QStringLiteral("Portello"));

    Label1 = new QLabel(QStringLiteral("Einfaches Programm um COM-Port Daten an ein TCP-Socket zu übergeben."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Prüft auf WX200 Checksummen."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button, OK is also pressed by Enter.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // With SetFixedSize the layout fixes the dialog to its size hint, so the box fits its longest
    // label and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace portello
