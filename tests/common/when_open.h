#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Runs `whileOpen` once the modal dialog is up, then presses `button`.
inline void WhenOpen(QDialog& dialog, std::function<void()> whileOpen, QPushButton* button)
{
    QTimer::singleShot(0, &dialog, [&dialog, whileOpen, button] {
        if (!dialog.isVisible())
            return;
        if (whileOpen)
            whileOpen();
        button->click();
    });
}
