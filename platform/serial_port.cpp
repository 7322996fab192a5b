/*
 * Wraps QSerialPort in TComPort, which keeps the line settings in its own fields so they can be
 * set while the port is closed and are handed over on Open. Setters on an open port pass the value
 * to QSerialPort and throw Exception when it is refused. Received bytes leave as RxChunk signals.
 * Device errors and moved line-error counters become at most one pending Error signal, followed by
 * Lost when the device has vanished. The quiet_ depth mutes OnErrorOccurred while the wrapper
 * itself closes or reconfigures the device.
 */
#include "platform/serial_port.h"

#include "platform/exception.h"

#include <QMetaObject>
#include <QRegularExpression>

#include <utility>

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace platform {

namespace {

// Raises the counter for its own lifetime; nested scopes add up, and errors are reported only once
// the count is back at zero.
struct QuietScope {
    int& depth;
    explicit QuietScope(int& d) : depth(d) { ++depth; }
    ~QuietScope() { --depth; }
};

}  // namespace

// Sums the kernel's frame, overrun, parity, break and buffer-overrun counters of a tty; returns -1
// for an invalid handle or a failed ioctl.
qint64 ReadLineErrorCount(int fd)
{
    if (fd < 0)
        return -1;
    serial_icounter_struct counters{};
    if (::ioctl(fd, TIOCGICOUNT, &counters) != 0)
        return -1;
    return qint64(counters.frame) + counters.overrun + counters.parity + counters.brk
           + counters.buf_overrun;
}

TComPort::TComPort(QObject* parent) : QObject(parent), serial_(new QSerialPort(this))
{
    connect(serial_, &QSerialPort::readyRead, this, &TComPort::OnReadyRead);
    connect(serial_, &QSerialPort::errorOccurred, this, &TComPort::OnErrorOccurred);
}

TComPort::~TComPort()
{
    // Closing can raise errorOccurred; the quiet scope keeps that from queuing an Error on an
    // object that is being destroyed.
    QuietScope quiet(quiet_);
    serial_->close();
}

QString TComPort::DeviceForPortName(const QString& name)
{
    // " com3 " maps to /dev/ttyS2; COM0 and any other name pass through unchanged.
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name.trimmed());
    if (m.hasMatch()) {
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        if (ok && n >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return name;
}

QString TComPort::PortNameForDevice(const QString& device)
{
    static const QRegularExpression ttyS(QStringLiteral("^/dev/ttyS([0-9]+)$"));
    const QRegularExpressionMatch m = ttyS.match(device);
    if (m.hasMatch()) {
        bool ok = false;
        const int k = m.captured(1).toInt(&ok);
        // /dev/ttyS0 becomes COM1; a number of 100000 or more leaves the device path as it is.
        if (ok && k < 100000)
            return QStringLiteral("COM%1").arg(k + 1);
    }
    return device;
}

void TComPort::SetPort(const QString& name)
{
    if (name == port_)
        return;
    port_ = name;
    // Renaming an open port reopens it on the new device; if Open throws, the port stays closed
    // under the new name.
    if (Connected()) {
        Close();
        Open();
    }
}

void TComPort::ThrowIfRefused(bool ok, const QString& what)
{
    if (ok)
        return;
    // The reason is read before clearError resets it.
    const QString reason = serial_->errorString();
    serial_->clearError();
    throw Exception(QStringLiteral("Unable to set %1 of com port %2: %3").arg(what, port_, reason));
}

void TComPort::SetBaudRate(qint32 baud)
{
    if (Connected()) {
        QuietScope quiet(quiet_);
        ThrowIfRefused(serial_->setBaudRate(baud), QStringLiteral("the speed"));
        // The field is updated only after the device accepted the value, so a refused value leaves
        // the old one stored.
        baud_ = baud;
        return;
    }
    baud_ = baud;
}

void TComPort::SetDataBits(QSerialPort::DataBits bits)
{
    if (Connected()) {
        QuietScope quiet(quiet_);
        ThrowIfRefused(serial_->setDataBits(bits), QStringLiteral("the data bits"));
        dataBits_ = bits;
        return;
    }
    dataBits_ = bits;
}

void TComPort::SetStopBits(QSerialPort::StopBits bits)
{
    if (Connected()) {
        QuietScope quiet(quiet_);
        ThrowIfRefused(serial_->setStopBits(bits), QStringLiteral("the stop bits"));
        stopBits_ = bits;
        return;
    }
    stopBits_ = bits;
}

void TComPort::SetParity(QSerialPort::Parity parity)
{
    if (Connected()) {
        QuietScope quiet(quiet_);
        ThrowIfRefused(serial_->setParity(parity), QStringLiteral("the parity"));
        parity_ = parity;
        return;
    }
    parity_ = parity;
}

void TComPort::SetFlowControl(QSerialPort::FlowControl flow)
{
    if (Connected()) {
        QuietScope quiet(quiet_);
        ThrowIfRefused(serial_->setFlowControl(flow), QStringLiteral("the flow control"));
        flow_ = flow;
        // The lines are written again because leaving hardware flow control hands RTS back to
        // rts_.
        ApplyModemLines();
        return;
    }
    flow_ = flow;
}

void TComPort::SetDTR(bool on)
{
    dtr_ = on;
    if (Connected())
        ApplyModemLines();
}

void TComPort::SetRTS(bool on)
{
    rts_ = on;
    if (Connected())
        ApplyModemLines();
}

void TComPort::ApplyModemLines()
{
    // Pseudo-terminals have no modem lines, and RTS belongs to hardware flow control.
    QuietScope quiet(quiet_);
    serial_->setDataTerminalReady(dtr_);
    // Under hardware flow control RTS is not written; rts_ is still kept and applied once the flow
    // control changes.
    if (flow_ != QSerialPort::HardwareControl)
        serial_->setRequestToSend(rts_);
    serial_->clearError();
}

void TComPort::Open()
{
    if (Connected())
        return;
    // The settings are handed over before open, so the device starts with them.
    const QString device = DevicePath();
    QuietScope quiet(quiet_);
    serial_->setPortName(device);
    serial_->setBaudRate(baud_);
    serial_->setDataBits(dataBits_);
    serial_->setStopBits(stopBits_);
    serial_->setParity(parity_);
    serial_->setFlowControl(flow_);
    if (!serial_->open(QIODevice::ReadWrite)) {
        const QString reason = serial_->errorString();
        serial_->clearError();
        throw Exception(QStringLiteral("Unable to open com port %1: %2").arg(NameForMessages(), reason));
    }
    ApplyModemLines();
    errorPending_ = false;
    lost_.clear();
    // Sets the counters' baseline at opening, so only later errors count as moved; -1 turns the
    // check off.
    lineErrors_ = ReadLineErrorCount(int(serial_->handle()));
}

void TComPort::Close()
{
    // Reset even when the port is already closed, so a queued Error call finds errorPending_ false
    // and emits nothing.
    errorPending_ = false;
    lost_.clear();
    lineErrors_ = -1;
    if (!serial_->isOpen())
        return;
    QuietScope quiet(quiet_);
    serial_->close();
    serial_->clearError();
}

// The port name, with the device it stands for when that differs.
QString TComPort::NameForMessages() const
{
    const QString device = DevicePath();
    // COM1 gives "COM1 (/dev/ttyS0)"; /dev/ttyUSB0 stays as it is.
    return device == port_ ? port_ : QStringLiteral("%1 (%2)").arg(port_, device);
}

bool TComPort::Connected() const
{
    return serial_->isOpen();
}

qint64 TComPort::Write(const QByteArray& data)
{
    if (!Connected())
        return -1;
    const qint64 n = serial_->write(data);
    // flush pushes the bytes out now instead of leaving them to the event loop; n is what write
    // accepted.
    serial_->flush();
    return n;
}

bool TComPort::LineErrorCountersMoved()
{
    if (lineErrors_ < 0)
        return false;
    const qint64 now = ReadLineErrorCount(int(serial_->handle()));
    if (now < 0)
        return false;
    // Each call moves the baseline, so a burst of line errors is reported only by a call that sees
    // the counters change.
    const bool moved = now != lineErrors_;
    lineErrors_ = now;
    return moved;
}

void TComPort::OnReadyRead()
{
    // A handler may run a nested event loop; bytes that come meanwhile are read by the outer loop.
    if (reading_)
        return;
    reading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{reading_};

    // isOpen is checked on every turn because an RxChunk handler or an error may close the port.
    while (serial_->isOpen() && serial_->bytesAvailable() > 0) {
        const QByteArray chunk = serial_->readAll();
        // Checked per chunk, before the chunk is emitted.
        if (LineErrorCountersMoved())
            QueueError();
        emit RxChunk(chunk);
    }
}

void TComPort::OnErrorOccurred(QSerialPort::SerialPortError error)
{
    if (quiet_ > 0 || error == QSerialPort::NoError || error == QSerialPort::TimeoutError
        || error == QSerialPort::NotOpenError || !serial_->isOpen())
        return;
    serial_->clearError();
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
        // The device is gone (unplugged, other end of a pseudo-terminal closed): it would
        // report the same error on every turn of the event loop until it is closed.
        QuietScope quiet(quiet_);
        serial_->close();
        // The system's reason is often stale here (a read that found the end of the line).
        lost_ = QStringLiteral("Unable to read com port %1: the device is no longer available").arg(NameForMessages());
    }
    // Read and resource errors reach here as well, so Error comes first and Lost follows with the
    // message stored in lost_.
    QueueError();
}

void TComPort::QueueError()
{
    // Errors that arrive while one is pending merge into it, so a burst of errors gives one Error
    // signal.
    if (errorPending_)
        return;
    errorPending_ = true;
    // Queued, so the signal's handlers run from the event loop, outside QSerialPort's signal
    // handling and the read loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!errorPending_)
                return;
            errorPending_ = false;
            // lost_ is taken before Error is emitted, so a handler that calls Open or Close, which
            // clear it, does not change the message Lost carries.
            const QString lost = std::exchange(lost_, QString());
            emit Error();
            if (!lost.isEmpty())
                emit Lost(lost);
        },
        Qt::QueuedConnection);
}

}  // namespace platform
