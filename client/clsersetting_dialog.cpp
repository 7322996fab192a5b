/*
 * Builds the "Client/Server" dialog: a client group with an on/off check box and address and port
 * edits, and a server group that stays disabled. The dialog holds references to a client socket
 * and to a client-mode flag that the caller owns. Each FormShow copies their current values into
 * the controls. The check box's toggled signal drives CheckBox1Click, which locks or unlocks the
 * two client edits. The OK and Cancel buttons come from OkCancelRow.
 */
#include "client/clsersetting_dialog.h"

#include "client/client_socket.h"
#include "reports/dialog_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ventolux {

// Starts null, and nothing in this file assigns it.
Tclsersetting* clsersetting = nullptr;

namespace {

// Creates a label owned by parent and gives it an object name; the name is read as Latin-1, so it
// must be plain single-byte text.
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* NamedEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

// Both socket and mode are held by reference, so they must outlive the dialog; FormShow reads the
// flag's value at show time, not its value at construction.
Tclsersetting::Tclsersetting(TClientSocket& s, const bool& mode, QWidget* parent)
    : platform::TFormDialog(parent), socket(s), clientMode(mode)
{
    setObjectName(QStringLiteral("clsersetting"));
    setWindowTitle(QStringLiteral("Client/Server"));
    // Together with SetFixedSize below, this keeps the dialog at the size of its layout.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Client"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Client aktiv"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = NamedLabel("Label1", QStringLiteral("Server IP"), GroupBox1);
    Edit3 = NamedEdit("Edit3", QStringLiteral("127.0.0.1"), GroupBox1);
    Label2 = NamedLabel("Label2", QStringLiteral("Port"), GroupBox1);
    Edit1 = NamedEdit("Edit1", QStringLiteral("6980"), GroupBox1);
    Label1->setBuddy(Edit3);
    Label2->setBuddy(Edit1);
    auto* client = new QGridLayout(GroupBox1);
    client->addWidget(CheckBox1, 0, 0, 1, 2);
    client->addWidget(Label1, 1, 0);
    client->addWidget(Edit3, 1, 1);
    client->addWidget(Label2, 2, 0);
    client->addWidget(Edit1, 2, 1);

    // No function: the program serves no data itself.
    GroupBox2 = new QGroupBox(QStringLiteral("Server"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CheckBox2 = new QCheckBox(QStringLiteral("Server aktiv"), GroupBox2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label5 = NamedLabel("Label5", QStringLiteral("Port"), GroupBox2);
    Edit2 = NamedEdit("Edit2", QStringLiteral("6980"), GroupBox2);
    Label5->setBuddy(Edit2);
    auto* server = new QGridLayout(GroupBox2);
    server->addWidget(CheckBox2, 0, 0, 1, 2);
    server->addWidget(Label5, 1, 0);
    server->addWidget(Edit2, 1, 1);
    // Disabling the group already disables its children; disabling them one by one keeps them off
    // even if the group is enabled again.
    GroupBox2->setEnabled(false);
    CheckBox2->setEnabled(false);
    Edit2->setEnabled(false);

    Label3 = NamedLabel(
        "Label3",
        QStringLiteral("Die Daten der Wetterstation können in ein TCP/IP Netzwerk geleitet werden (Server)."), this);
    Label3->setWordWrap(true);
    Label4 = NamedLabel("Label4", QStringLiteral("Ventolux kann Wetterdaten von einem Server einlesen (Client)."), this);
    Label4->setWordWrap(true);

    QHBoxLayout* buttons = OkCancelRow(this, "Button1", Button1, "Button2", Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addWidget(GroupBox1);
    layout->addWidget(Label3);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint as its one fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs on a click and whenever the check mark is set from the code.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
}

void Tclsersetting::FormShow()
{
    // setChecked emits toggled only when the state really changes, so if the box already matches
    // the mode, CheckBox1Click does not run here and the edits keep their enabled state.
    CheckBox1->setChecked(clientMode);
    Edit3->setText(socket.Address());
    // The port is shown in decimal, for example 6980 as "6980".
    Edit1->setText(QString::number(socket.Port()));
}

void Tclsersetting::CheckBox1Click()
{
    // The inversion locks address and port against editing while client mode is checked.
    Edit1->setEnabled(!CheckBox1->isChecked());
    Edit3->setEnabled(!CheckBox1->isChecked());
}

} // namespace ventolux
