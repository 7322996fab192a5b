#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <ostream>

// The name a screen reader gets for a widget.
inline QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The names of the objects that label a widget for screen readers (its label relation).
inline QStringList LabelledBy(QWidget* widget)
{
    QStringList names;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget))
        for (const auto& [label, relation] : iface->relations(QAccessible::Label))
            names << label->text(QAccessible::Name);
    return names;
}

// What tells a screen reader the label of a list, whose name is the item it shows.
struct ListLabel {
    QStringList labelledBy;
    QString description;
    bool operator==(const ListLabel&) const = default;
};

inline void PrintTo(const ListLabel& label, std::ostream* os)
{
    *os << "{labelled by \"" << label.labelledBy.join("\", \"").toStdString() << "\", description \""
        << label.description.toStdString() << "\"}";
}

// Every combo box of a window by its object name, with what labels it.
inline std::map<QString, ListLabel> ListLabels(QWidget& window)
{
    std::map<QString, ListLabel> labels;
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        labels[box->objectName()] = {LabelledBy(box), iface ? iface->text(QAccessible::Description) : QString()};
    }
    return labels;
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
