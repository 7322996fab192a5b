/*
 * A modal dialog that shows a TComPort's line settings in combo boxes and writes them back when OK
 * is chosen. The constructor fills the fixed choices and calls LoadFromPort. Execute loads the
 * values again, runs the dialog, and calls Apply only when the dialog is accepted. UpdateOk keeps
 * OK enabled only while the port name is not blank and the baud text passes the validator. Apply
 * turns each item's data back into a QSerialPort enum and may close and reopen the port.
 */
#include "platform/port_setup_dialog.h"

#include "platform/exception.h"
#include "platform/serial_port.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace platform {

namespace {

// A value missing from the list falls back to the first item, for example 5 for the data bits.
void SelectData(QComboBox* box, int value)
{
    const int at = box->findData(value);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

TComSetupFrm::TComSetupFrm(TComPort* port, QWidget* parent)
    : QDialog(parent),
      port_(port),
      portBox_(new QComboBox(this)),
      baudBox_(new QComboBox(this)),
      dataBox_(new QComboBox(this)),
      stopBox_(new QComboBox(this)),
      parityBox_(new QComboBox(this)),
      flowBox_(new QComboBox(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ComSetupFrm"));
    setWindowTitle(QStringLiteral("COM-Port-Einstellungen"));

    portBox_->setObjectName(QStringLiteral("PortBox"));
    // Editable so that a device not found by the enumeration can be typed; NoInsert keeps typed
    // text out of the list.
    portBox_->setEditable(true);
    portBox_->setInsertPolicy(QComboBox::NoInsert);

    baudBox_->setObjectName(QStringLiteral("BaudBox"));
    baudBox_->setEditable(true);
    baudBox_->setInsertPolicy(QComboBox::NoInsert);
    for (int baud : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200})
        baudBox_->addItem(QString::number(baud));
    // Rates that are not in the list can be typed; the validator limits them to 1..4000000, and
    // UpdateOk checks the same validator.
    baudBox_->setValidator(new QIntValidator(1, 4000000, baudBox_));

    dataBox_->setObjectName(QStringLiteral("DataBitsBox"));
    for (int bits : {5, 6, 7, 8})
        dataBox_->addItem(QString::number(bits), bits);

    stopBox_->setObjectName(QStringLiteral("StopBitsBox"));
    // Each item's data holds the enum value as an int, which Apply casts back to the QSerialPort
    // type.
    stopBox_->addItem(QStringLiteral("1"), int(QSerialPort::OneStop));
    stopBox_->addItem(QStringLiteral("1,5"), int(QSerialPort::OneAndHalfStop));
    stopBox_->addItem(QStringLiteral("2"), int(QSerialPort::TwoStop));

    parityBox_->setObjectName(QStringLiteral("ParityBox"));
    parityBox_->addItem(QStringLiteral("Keine"), int(QSerialPort::NoParity));
    parityBox_->addItem(QStringLiteral("Ungerade"), int(QSerialPort::OddParity));
    parityBox_->addItem(QStringLiteral("Gerade"), int(QSerialPort::EvenParity));
    parityBox_->addItem(QStringLiteral("Markierung"), int(QSerialPort::MarkParity));
    parityBox_->addItem(QStringLiteral("Leerzeichen"), int(QSerialPort::SpaceParity));

    flowBox_->setObjectName(QStringLiteral("FlowBox"));
    flowBox_->addItem(QStringLiteral("Keine"), int(QSerialPort::NoFlowControl));
    flowBox_->addItem(QStringLiteral("Hardware (RTS/CTS)"), int(QSerialPort::HardwareControl));
    flowBox_->addItem(QStringLiteral("Software (XON/XOFF)"), int(QSerialPort::SoftwareControl));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Anschluss:"), portBox_);
    form->addRow(QStringLiteral("&Baudrate:"), baudBox_);
    form->addRow(QStringLiteral("&Datenbits:"), dataBox_);
    form->addRow(QStringLiteral("&Stoppbits:"), stopBox_);
    form->addRow(QStringLiteral("&Parität:"), parityBox_);
    form->addRow(QStringLiteral("&Flusssteuerung:"), flowBox_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Typing in either editable box decides again whether OK may be pressed.
    connect(portBox_, &QComboBox::currentTextChanged, this, &TComSetupFrm::UpdateOk);
    connect(baudBox_, &QComboBox::currentTextChanged, this, &TComSetupFrm::UpdateOk);

    LoadFromPort();
}

QStringList TComSetupFrm::AvailablePortNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << TComPort::PortNameForDevice(info.systemLocation());
    // Sorted as strings, so COM10 comes before COM2; removeDuplicates drops devices that map to
    // the same name.
    names.sort();
    names.removeDuplicates();
    return names;
}

void TComSetupFrm::LoadFromPort()
{
    portBox_->clear();
    // Refilled on every call, so ports that appeared since the last call are listed.
    portBox_->addItems(AvailablePortNames());
    if (!port_)
        return;
    const QString name = port_->Port();
    // A configured port that is not present now is still offered, at the top.
    if (portBox_->findText(name) < 0)
        portBox_->insertItem(0, name);
    portBox_->setCurrentIndex(portBox_->findText(name));
    portBox_->setEditText(name);

    const QString baud = QString::number(port_->BaudRate());
    const int at = baudBox_->findText(baud);
    // A rate that is not among the items, such as 250000, leaves the index unchanged but is still
    // shown in the edit field.
    if (at >= 0)
        baudBox_->setCurrentIndex(at);
    baudBox_->setEditText(baud);

    SelectData(dataBox_, int(port_->DataBits()));
    SelectData(stopBox_, int(port_->StopBits()));
    SelectData(parityBox_, int(port_->Parity()));
    SelectData(flowBox_, int(port_->FlowControl()));
    // Called directly because setting the same text may emit no currentTextChanged.
    UpdateOk();
}

void TComSetupFrm::UpdateOk()
{
    QString baud = baudBox_->currentText();
    int pos = 0;
    const bool baudOk =
        baudBox_->validator()->validate(baud, pos) == QValidator::Acceptable;
    const bool portOk = !portBox_->currentText().trimmed().isEmpty();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(baudOk && portOk);
}

void TComSetupFrm::Apply()
{
    if (!port_)
        return;
    const QString name = portBox_->currentText().trimmed();
    bool ok = false;
    const int baud = baudBox_->currentText().toInt(&ok);
    // Checked again because Apply is public and can run with values set through the accessors,
    // bypassing the disabled OK button.
    if (name.isEmpty() || !ok || baud <= 0)
        throw Exception(QStringLiteral("Ungültige Einstellung des COM-Ports"));

    // A port that changes its device is closed first, so the new line settings go to the new one.
    const bool reopen = port_->Connected() && name != port_->Port();
    // Only an open port whose name changes is closed here; with an unchanged name, the setters
    // below pass each value to the open device at once.
    if (reopen)
        port_->Close();
    port_->SetBaudRate(baud);
    port_->SetDataBits(QSerialPort::DataBits(dataBox_->currentData().toInt()));
    port_->SetStopBits(QSerialPort::StopBits(stopBox_->currentData().toInt()));
    port_->SetParity(QSerialPort::Parity(parityBox_->currentData().toInt()));
    port_->SetFlowControl(QSerialPort::FlowControl(flowBox_->currentData().toInt()));
    // SetPort on the closed port only stores the name, so the device is opened once, below, with
    // all of the new settings.
    port_->SetPort(name);
    if (reopen)
        port_->Open();
}

bool TComSetupFrm::Execute()
{
    LoadFromPort();
    // Apply may throw after the dialog has closed; the caller then gets the exception instead of a
    // return value.
    if (exec() != QDialog::Accepted)
        return false;
    Apply();
    return true;
}

}  // namespace platform
