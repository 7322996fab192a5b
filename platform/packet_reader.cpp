/*
 * Receives a port's chunks through Feed and cuts fixed-size payloads out of one growing buffer in
 * Process. Chunks that arrive while a Packet handler is still running wait in pending_ and are
 * processed afterwards in arrival order. inside_ records that the buffer already begins at a start
 * string, so the next chunk is not searched for one again.
 */
#include "platform/packet_reader.h"

#include "platform/serial_port.h"

namespace platform {

TComDataPacket::TComDataPacket(QObject* parent) : QObject(parent) {}

TComDataPacket::~TComDataPacket() = default;

void TComDataPacket::SetComPort(TComPort* port)
{
    // Binding the same port again returns here, so its connection is not dropped and made a second
    // time.
    if (port_ == port)
        return;
    if (connection_)
        disconnect(connection_);
    port_ = port;
    if (port)
        connection_ = connect(port, &TComPort::RxChunk, this, &TComDataPacket::Feed);
}

TComPort* TComDataPacket::ComPort() const
{
    return port_;
}

void TComDataPacket::SetStartString(const QByteArray& start)
{
    start_ = start;
}

void TComDataPacket::SetSize(int size)
{
    size_ = size;
}

void TComDataPacket::SetMaxBufferSize(int size)
{
    maxBufferSize_ = size;
}

void TComDataPacket::Feed(const QByteArray& chunk)
{
    if (processing_) {
        // A handler is still running (it may wait in a box); keep stream order.
        pending_.append(chunk);
        return;
    }
    processing_ = true;
    // Clears processing_ on every way out, also when a Packet handler throws, so later chunks are
    // not held in pending_ for ever.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{processing_};

    Process(chunk);
    while (!pending_.isEmpty())
        Process(pending_.takeFirst());
}

void TComDataPacket::Process(const QByteArray& chunk)
{
    buffer_.append(chunk);
    // A packet must hold at least its start string and one more byte.
    const qsizetype packetSize = size_;
    // With size 0, or a size not above the start string's length, nothing is cut and the buffer
    // only grows until the limit below empties it.
    const bool cutting = packetSize > start_.size();

    while (cutting) {
        if (!inside_) {
            // Example: start "AB", size 5, buffer "xxABcdeF". at is 2 and the two bytes before it
            // are dropped, then "cde" is emitted and "F" stays. An empty start string matches at
            // 0.
            const qsizetype at = start_.isEmpty() ? 0 : buffer_.indexOf(start_);
            if (at < 0)
                break;
            buffer_.remove(0, at);
            inside_ = true;
        }
        if (buffer_.size() < packetSize)
            break;
        const QByteArray payload = buffer_.mid(start_.size(), packetSize - start_.size());
        buffer_.remove(0, packetSize);
        inside_ = false;
        emit Packet(payload);
    }

    // Checked after cutting, so only leftover bytes count, for example a stream in which the start
    // string never appears.
    if (buffer_.size() >= maxBufferSize_) {
        buffer_.clear();
        inside_ = false;
    }
}

}  // namespace platform
