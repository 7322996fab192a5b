#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <map>

// The name a screen reader gets for a widget.
inline QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every edit, combo box, spin box and memo of a window by its object name, with its accessible
// name. The edit inside a combo or spin box is a part of it and not listed.
inline std::map<QString, QString> InputNames(QWidget& window)
{
    std::map<QString, QString> names;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
        QWidget* parent = w->parentWidget();
        const bool part = qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent);
        if (input && !part)
            names[w->objectName()] = AccessibleName(w);
    }
    return names;
}
