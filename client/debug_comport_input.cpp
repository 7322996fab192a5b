/*
 * Builds the tool window that shows a serial port's terminal. A TComTerminal attached to the port
 * fills the window and shows white fixed-pitch text on black. FormShow rebuilds the title from the
 * port's name each time it runs. The window keeps the port through a QPointer, so if the port
 * object is destroyed the title falls back to the bare prefix.
 */
#include "client/debug_comport_input.h"

#include "client/aux_window.h"
#include "platform/error_guard.h"
#include "platform/serial_port.h"
#include "platform/terminal_view.h"
#include "platform/window_size.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ventolux {

TdebugComportInput* debugComportInput = nullptr;

TdebugComportInput::TdebugComportInput(QWidget* mainWindow, platform::TComPort* port)
    : TAuxWindow(mainWindow, Qt::Tool), port_(port)
{
    setObjectName(QStringLiteral("debugComportInput"));
    setWindowTitle(QStringLiteral("Comport Input"));
    ComTerminal1 = new platform::TComTerminal(this);
    ComTerminal1->setObjectName(QStringLiteral("ComTerminal1"));
    // The terminal gets the raw pointer once; only the window's own copy, port_, is cleared on
    // destruction.
    ComTerminal1->SetComPort(port);

    // White fixed-pitch text of 12 pixels on black, both scroll bars.
    QPlainTextEdit* view = ComTerminal1->View();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    view->setFont(font);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    view->setPalette(palette);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ComTerminal1);
    platform::SetOuterSize(this, QSize(531, 442));
}

void TdebugComportInput::FormShow()
{
    // With port_ null, whether never given or destroyed, the title becomes "Comport Input: " with
    // nothing after it.
    setWindowTitle(QStringLiteral("Comport Input: ") + (port_ ? port_->Port() : QString()));
}

} // namespace ventolux
