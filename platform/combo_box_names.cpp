#include "platform/combo_box_names.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace platform {

namespace {

// A combo box for screen readers: its list and, when it has one, its edit field as children;
// its item as value; opening and closing its list as action. Its label reaches the reader
// through the label relation (a buddy label, the group box it sits in).
class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const bool editable = Box()->isEditable();
        const QString value = editable ? Box()->lineEdit()->text() : Box()->currentText();
        // The accessible name, else the buddy label's text, else the group box title.
        const QString label = QAccessibleWidget::text(QAccessible::Name);
        switch (t) {
        case QAccessible::Value:
            return value;
        case QAccessible::Name:
            // A list is named by the item it shows, as the desktop's lists are (the bridge sends
            // no value for a combo box). A box one types into is named by its label: its text
            // goes to the reader as the text of its edit field.
            if (editable || value.isEmpty())
                return label.isEmpty() ? value : label;
            return value;
        case QAccessible::Description: {
            // A list given an accessible name keeps telling it, as its description.
            const QString description = QAccessibleWidget::text(t);
            return description.isEmpty() && !editable ? Box()->accessibleName() : description;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == Box()->view())
            return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit())
            return 1;
        return -1;
    }

    // The edit field has the keyboard focus of an editable combo box.
    QAccessibleInterface* focusChild() const override { return Box()->isEditable() ? child(1) : nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Box()->view()->isVisible();
        s.editable = Box()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new AccessibleComboBox(box) : nullptr;
}

} // namespace

void NameComboBoxesByLabel()
{
    // Factories installed later are asked first, so this one comes before the toolkit's.
    static const bool installed = [] {
        QAccessible::installFactory(ComboBoxFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform
