// A list tells screen readers the item it shows as its name and its label through the label
// relation; a box one types into is named by its label; both stay combo boxes.

#include "platform/combo_box_names.h"

#include "common/print_qstring.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface* Accessible(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

class ComboBoxNamesTest : public ::testing::Test {
protected:
    // Every box but alone sits in the group box, so the group labels each of them; withBuddy also
    // has a buddy label, withName an accessible name and editable an edit field, while alone has
    // no label at all.
    ComboBoxNamesTest()
    {
        platform::NameComboBoxesByLabel();
        platform::NameComboBoxesByLabel(); // once is enough
        group = new QGroupBox("Zeitzone", &window);
        auto* layout = new QVBoxLayout(group);
        for (QComboBox** box : {&inGroup, &withBuddy, &withName, &editable}) {
            *box = new QComboBox(group);
            (*box)->addItems({"+01", "0", "-01"});
            layout->addWidget(*box);
        }
        // The ampersand marks a shortcut letter; the label's accessible name is expected without
        // it, as "Farbe:".
        auto* label = new QLabel("&Farbe:", group);
        label->setBuddy(withBuddy);
        withName->setAccessibleName("Laufwerk");
        editable->setEditable(true);
        alone = new QComboBox(&window);
        alone->addItems({"COM1", "COM2"});
    }

    QWidget window;
    QGroupBox* group;
    QComboBox* inGroup;
    QComboBox* withBuddy;
    QComboBox* withName;
    QComboBox* editable;
    QComboBox* alone;
};

// What labels a box: the objects of its label relation.
QList<QObject*> Labels(QWidget* w)
{
    QList<QObject*> labels;
    // Only the related objects are kept, in the order given, so the comparison checks their order
    // as well.
    for (const auto& [label, relation] : Accessible(w)->relations(QAccessible::Label))
        labels << label->object();
    return labels;
}

} // namespace

TEST_F(ComboBoxNamesTest, ListIsNamedByItsItemAndLabelledByItsLabel)
{
    QLabel* label = window.findChild<QLabel*>();
    // Items 0 and 2 are both tried, so the name is seen to follow the shown item rather than stay
    // at the first one.
    for (int item : {0, 2}) {
        for (QComboBox* box : {inGroup, withBuddy, withName, editable, alone})
            box->setCurrentIndex(item);
        // The four boxes in the group hold the same items, so inGroup's text stands for all of
        // them; alone has items of its own.
        const QString shown = inGroup->currentText();
        struct Case {
            QComboBox* box;
            QString name;
            QList<QObject*> labels;
            QString description;
        };
        for (const Case& c : {
                 // Expected: withName's set name shows as its description, editable is named by
                 // the group's title instead of its item, and alone, with no label, is named by
                 // its item alone.
                 Case{inGroup, shown, {group}, ""},
                 Case{withBuddy, shown, {label, group}, ""},
                 Case{withName, shown, {group}, "Laufwerk"},
                 Case{editable, "Zeitzone", {group}, ""},
                 Case{alone, alone->currentText(), {}, ""},
             }) {
            SCOPED_TRACE(c.box->currentText().toStdString());
            EXPECT_EQ(Accessible(c.box)->text(QAccessible::Name), c.name);
            EXPECT_EQ(Labels(c.box), c.labels);
            EXPECT_EQ(Accessible(c.box)->text(QAccessible::Description), c.description);
            EXPECT_EQ(Accessible(c.box)->text(QAccessible::Value), c.box->currentText());
        }
    }
    EXPECT_EQ(Accessible(label)->text(QAccessible::Name), "Farbe:");
    // Text typed into the edit field that matches no item is still the editable box's value, while
    // its name stays the group's title.
    editable->lineEdit()->setText("+05");
    EXPECT_EQ(Accessible(editable)->text(QAccessible::Value), "+05");
    EXPECT_EQ(Accessible(editable)->text(QAccessible::Name), "Zeitzone");

    // A list that shows no item is named by its label.
    inGroup->setCurrentIndex(-1);
    // With index -1 no item is shown, so the first label names each box: the group for inGroup,
    // the buddy label before the group for withBuddy.
    withBuddy->setCurrentIndex(-1);
    EXPECT_EQ(Accessible(inGroup)->text(QAccessible::Name), "Zeitzone");
    EXPECT_EQ(Accessible(withBuddy)->text(QAccessible::Name), "Farbe:");
}

TEST_F(ComboBoxNamesTest, KeepsItsRoleListEditFieldAndAction)
{
    window.show();
    // The popup's visibility is checked below, so the window is shown and exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* box = Accessible(inGroup);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_TRUE(box->state().expandable);
    EXPECT_FALSE(box->state().editable);
    // A list's only child is its popup view; an editable box has the view and then its edit field,
    // which also holds the focus.
    ASSERT_EQ(box->childCount(), 1);
    EXPECT_EQ(box->child(0)->object(), inGroup->view());
    EXPECT_EQ(box->indexOfChild(box->child(0)), 0);
    EXPECT_EQ(box->parent()->object(), group);

    QAccessibleInterface* edit = Accessible(editable);
    EXPECT_TRUE(edit->state().editable);
    ASSERT_EQ(edit->childCount(), 2);
    EXPECT_EQ(edit->child(1)->object(), editable->lineEdit());
    EXPECT_EQ(edit->indexOfChild(edit->child(1)), 1);
    EXPECT_EQ(edit->focusChild()->object(), editable->lineEdit());

    QAccessibleActionInterface* action = box->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // The show-menu action toggles: the first call opens the popup and marks the box expanded, the
    // second closes it.
    action->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(inGroup->view()->isVisible());
    EXPECT_TRUE(box->state().expanded);
    action->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(inGroup->view()->isVisible());
}
