#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace platform {

class TComPort;

// Cuts fixed-size packets that begin with a start string out of a serial byte stream.
// Every reader keeps its own buffer and sees the whole stream. The buffer outlives
// closing and reopening the port; only the buffer limit empties it.
class TComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit TComDataPacket(QObject* parent = nullptr);
    ~TComDataPacket() override;

    // Binds the reader to a port's received chunks; nullptr unbinds it.
    void SetComPort(TComPort* port);
    TComPort* ComPort() const;

    void SetStartString(const QByteArray& start);
    QByteArray StartString() const { return start_; }

    // Packet length counted from the first byte of the start string.
    void SetSize(int size);
    int Size() const { return size_; }

    void SetMaxBufferSize(int size);
    int MaxBufferSize() const { return maxBufferSize_; }

    // Appends one received chunk and raises Packet for every packet it completes.
    void Feed(const QByteArray& chunk);

    QByteArray Buffer() const { return buffer_; }
    bool InsidePacket() const { return inside_; }

signals:
    // The packet without its start string.
    void Packet(const QByteArray& payload);

private:
    void Process(const QByteArray& chunk);

    QPointer<TComPort> port_;
    QMetaObject::Connection connection_;
    QByteArray start_;
    int size_ = 0;
    int maxBufferSize_ = 1024;
    QByteArray buffer_;
    bool inside_ = false;
    // Chunks that arrive while a packet handler runs (nested event loop) wait here.
    QList<QByteArray> pending_;
    bool processing_ = false;
};

}  // namespace platform
