#pragma once

#include <QPointer>
#include <QWidget>

#include "client/aux_window.h"

namespace platform {
class TComPort;
class TComTerminal;
}

namespace ventolux {

// The raw input view: every byte received on the port as terminal text, whether shown or not;
// keys typed into it go out on the open port.
class TdebugComportInput : public TAuxWindow
{
    Q_OBJECT
public:
    TdebugComportInput(QWidget* mainWindow, platform::TComPort* port);

    platform::TComTerminal* ComTerminal1;

    void FormShow() override;

private:
    QPointer<platform::TComPort> port_;
};

// The one instance, created hidden at program start.
extern TdebugComportInput* debugComportInput;

} // namespace ventolux
