// A combo box is named for screen readers by its label, as an edit is, and stays a combo box.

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

} // namespace

TEST_F(ComboBoxNamesTest, NamedByItsLabelWhateverItShows)
{
    for (int item : {0, 2}) {
        for (QComboBox* box : {inGroup, withBuddy, withName, editable, alone})
            box->setCurrentIndex(item);
        EXPECT_EQ(Accessible(inGroup)->text(QAccessible::Name), "Zeitzone");
        EXPECT_EQ(Accessible(withBuddy)->text(QAccessible::Name), "Farbe:");
        EXPECT_EQ(Accessible(withName)->text(QAccessible::Name), "Laufwerk");
        EXPECT_EQ(Accessible(editable)->text(QAccessible::Name), "Zeitzone");
        EXPECT_EQ(Accessible(alone)->text(QAccessible::Name), alone->currentText()) << "without a label, its item";
        EXPECT_EQ(Accessible(withBuddy)->text(QAccessible::Value), withBuddy->currentText());
    }
    editable->lineEdit()->setText("+05");
    EXPECT_EQ(Accessible(editable)->text(QAccessible::Value), "+05");
}

TEST_F(ComboBoxNamesTest, KeepsItsRoleListEditFieldAndAction)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* box = Accessible(inGroup);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_TRUE(box->state().expandable);
    EXPECT_FALSE(box->state().editable);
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
    action->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(inGroup->view()->isVisible());
    EXPECT_TRUE(box->state().expanded);
    action->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(inGroup->view()->isVisible());
}
