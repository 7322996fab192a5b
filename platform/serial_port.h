#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace platform {

// The program's serial port: QSerialPort with the line settings held while the port is closed,
// port names "COMn" mapped to /dev/ttyS(n-1), and received bytes handed out chunk by chunk.
class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    // "COMn" (n >= 1, any case) names /dev/ttyS(n-1); any other name is the device path.
    static QString DeviceForPortName(const QString& name);
    // The inverse: /dev/ttySk gives "COM(k+1)", any other device keeps its path.
    static QString PortNameForDevice(const QString& device);

    // The name as set ("COM2", "/dev/ttyUSB0"). Setting another name on an open port reopens
    // it on the new device, which throws like Open().
    void SetPort(const QString& name);
    QString Port() const { return port_; }
    QString DevicePath() const { return DeviceForPortName(port_); }

    // Line settings; on an open port they apply at once and throw Exception when refused.
    void SetBaudRate(qint32 baud);
    qint32 BaudRate() const { return baud_; }
    void SetDataBits(QSerialPort::DataBits bits);
    QSerialPort::DataBits DataBits() const { return dataBits_; }
    void SetStopBits(QSerialPort::StopBits bits);
    QSerialPort::StopBits StopBits() const { return stopBits_; }
    void SetParity(QSerialPort::Parity parity);
    QSerialPort::Parity Parity() const { return parity_; }
    void SetFlowControl(QSerialPort::FlowControl flow);
    QSerialPort::FlowControl FlowControl() const { return flow_; }

    // Modem lines, set on every open and at once while open (devices without them ignore it).
    void SetDTR(bool on);
    bool DTR() const { return dtr_; }
    void SetRTS(bool on);
    bool RTS() const { return rts_; }

    // Throws Exception("Unable to open com port ...") when the device cannot be opened.
    // Does nothing when the port is already open.
    void Open();
    // Does nothing when the port is not open.
    void Close();
    bool Connected() const;

    // Returns the number of bytes queued, -1 when the port is not open.
    qint64 Write(const QByteArray& data);

signals:
    // All bytes that were available at one reception.
    void RxChunk(const QByteArray& chunk);
    // A line error while the port was open; raised once the current event is handled.
    void Error();
    // The device went away while the port was open (unplugged, the far end of a pseudo-terminal
    // closed) and the port has been closed: raised once, right after Error(), with the text
    // "Unable to read com port <name>: the device is no longer available".
    void Lost(const QString& text);

private:
    void OnReadyRead();
    void OnErrorOccurred(QSerialPort::SerialPortError error);
    void QueueError();
    void ApplyModemLines();
    void ThrowIfRefused(bool ok, const QString& what);
    QString NameForMessages() const;
    bool LineErrorCountersMoved();

    QSerialPort* serial_;
    QString port_ = QStringLiteral("COM1");
    qint32 baud_ = 9600;
    QSerialPort::DataBits dataBits_ = QSerialPort::Data8;
    QSerialPort::StopBits stopBits_ = QSerialPort::OneStop;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    QSerialPort::FlowControl flow_ = QSerialPort::NoFlowControl;
    bool dtr_ = false;
    bool rts_ = false;
    // Errors caused by our own calls are reported by their result, not as line errors.
    int quiet_ = 0;
    bool errorPending_ = false;
    // The text of a loss told with the pending error.
    QString lost_;
    bool reading_ = false;
    // Line error counters of the UART (frame, overrun, parity, break); -1 when the device has none.
    qint64 lineErrors_ = -1;
};

// Adds the line error counters of a UART (frame, overrun, parity, break, buffer overrun), or
// returns -1 when the device keeps none (pseudo-terminals, some USB adapters).
qint64 ReadLineErrorCount(int fd);

}  // namespace platform
