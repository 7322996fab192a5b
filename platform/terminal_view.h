#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QPlainTextEdit;

namespace platform {

class TComPort;

// A terminal of the received bytes: every byte shows as text (control bytes as their control
// pictures, CR, LF and CR LF end a line, lines wrap at the right margin). Keys typed into it are
// written to the open port and not echoed.
class TComTerminal : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 80;
    static constexpr int ScrollbackLines = 1000;

    explicit TComTerminal(QWidget* parent = nullptr);
    ~TComTerminal() override;

    void SetComPort(TComPort* port);
    TComPort* ComPort() const;

    // Shows received bytes (what the port's RxChunk calls).
    void AppendBytes(const QByteArray& bytes);
    void Clear();
    QString Text() const;
    QPlainTextEdit* View() const { return view_; }

    // The bytes a key sends: text as Windows-1252, Return CR, arrows as VT100 sequences,
    // Ctrl+letter its control byte; empty for keys that send nothing.
    static QByteArray KeyBytes(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* view_;
    QPointer<TComPort> port_;
    QMetaObject::Connection connection_;
    int column_ = 0;
    bool afterCR_ = false;
};

}  // namespace platform
