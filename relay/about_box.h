#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace portello {

// The About box "Portello".
class Taboutbox : public QDialog {
    Q_OBJECT
public:
    explicit Taboutbox(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1; // "OK"
};

} // namespace portello
