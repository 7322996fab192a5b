#pragma once

#include "platform/form_dialog.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ventolux {

class TClientSocket;

// "Client/Server": the relay's address and port, and client mode on or off.
class Tclsersetting : public platform::TFormDialog {
    Q_OBJECT
public:
    // clientMode: the client mode (ClientActive), which "Client aktiv" shows.
    Tclsersetting(TClientSocket& socket, const bool& clientMode, QWidget* parent = nullptr);

    // Fills the controls from the client mode and the client socket.
    void FormShow() override;
    // The edits are enabled exactly while "Client aktiv" has no check mark.
    void CheckBox1Click();

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QLabel* Label1;
    QLineEdit* Edit3;
    QLabel* Label2;
    QLineEdit* Edit1;
    QGroupBox* GroupBox2;
    QCheckBox* CheckBox2;
    QLabel* Label5;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Button1;
    QPushButton* Button2;

    TClientSocket& socket;
    const bool& clientMode;
};

extern Tclsersetting* clsersetting;

} // namespace ventolux
