/*
 * Builds the fixed-size "Server" dialog: a labelled line edit for the port and two buttons, OK
 * accepting and "Abbrechen" rejecting. The constructor fills the edit with the port it is given,
 * and reading or checking the edited text is left to whoever runs the dialog.
 */
#include "relay/server_setting_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace portello {

Tserversetting::Tserversetting(int currentPort, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("serversetting"));
    setWindowTitle(QStringLiteral("Server"));

    Label1 = new QLabel(QStringLiteral("Serviceport"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);

    Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Without auto-default, pressing Enter in the edit reaches OK, the default button, and not
    // "Abbrechen".
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, which matches the fixed-size window
    // hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate(currentPort);
}

void Tserversetting::FormCreate(int currentPort)
{
    Edit1->setText(QString::number(currentPort));
}

} // namespace portello
