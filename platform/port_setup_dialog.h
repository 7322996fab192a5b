#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;

namespace platform {

class TComPort;

// Set-up dialog of a serial port: port, speed, data bits, stop bits, parity, flow control.
class TComSetupFrm : public QDialog {
    Q_OBJECT
public:
    explicit TComSetupFrm(TComPort* port, QWidget* parent = nullptr);

    // Shows the port's values, runs the dialog and on OK applies the choices to the port, also
    // to an open one. Returns whether OK was chosen; throws Exception when applying fails.
    bool Execute();

    // Fills the controls from the port.
    void LoadFromPort();
    // Applies the controls to the port; throws Exception (the port may then be closed).
    void Apply();

    // Serial ports of the machine by our names ("COM1" for /dev/ttyS0, else the device path).
    static QStringList AvailablePortNames();

    QComboBox* PortBox() const { return portBox_; }
    QComboBox* BaudBox() const { return baudBox_; }
    QComboBox* DataBitsBox() const { return dataBox_; }
    QComboBox* StopBitsBox() const { return stopBox_; }
    QComboBox* ParityBox() const { return parityBox_; }
    QComboBox* FlowBox() const { return flowBox_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

private:
    void UpdateOk();

    QPointer<TComPort> port_;
    QComboBox* portBox_;
    QComboBox* baudBox_;
    QComboBox* dataBox_;
    QComboBox* stopBox_;
    QComboBox* parityBox_;
    QComboBox* flowBox_;
    QDialogButtonBox* buttons_;
};

}  // namespace platform
