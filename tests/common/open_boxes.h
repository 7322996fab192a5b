#pragma once

// The real message boxes on the screen, for tests that let them stand.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>

inline QList<QMessageBox*> OpenBoxes()
{
    QList<QMessageBox*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            open << box;
    return open;
}

// "caption: text" of each open box, sorted.
inline QStringList OpenTexts()
{
    QStringList texts;
    for (QMessageBox* box : OpenBoxes())
        texts << box->windowTitle() + ": " + box->text();
    texts.sort();
    return texts;
}

// Presses the first button of every open box.
inline void CloseAllBoxes()
{
    for (QMessageBox* box : OpenBoxes())
        box->buttons().first()->click();
    QApplication::processEvents();
}
