#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace portello {

// The server-port dialog "Server".
class Tserversetting : public QDialog {
    Q_OBJECT
public:
    // currentPort: the server's port when the window is created.
    explicit Tserversetting(int currentPort, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1; // "OK"
    QPushButton* Button2; // "Abbrechen"

private:
    void FormCreate(int currentPort);
};

} // namespace portello
