// What a screen reader gets over the desktop's accessibility bus for the lists of the port
// set-up dialog and for lists labelled by a group box or by a description alone: the item a
// list shows as its name, its label through the labelled-by relation.

#include "common/atspi_bus.h"
#include "common/atspi_session.h"

#include "common/print_qstring.h"
#include "common/wait_until.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ListCase {
    const char* objectName;
    const char* labelledBy; // the name of the label object, or "" for none
    const char* description;
    const char* shown;      // the item shown at first
    const char* choice;     // the item chosen next
};

// The lists of the window, found by what labels them.
class AccessibilityBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = atspi::Session::MissingTools();
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.toStdString() << " (tools/install-deps.sh installs them)";
        session = std::make_unique<atspi::Session>();
        const QString started = session->Start(QStringLiteral(ATSPI_WINDOW));
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        // The window is on the bus once its lists are.
        const QString connected = atspi::ConnectToProgram(*session, bus, application, [&] {
            return Find("DataBitsBox").has_value() && Find("DriveBox").has_value();
        });
        ASSERT_TRUE(connected.isEmpty()) << connected.toStdString();
    }

    // A list by what labels it: its labelled-by label, else its description.
    std::optional<atspi::List> Find(const char* objectName)
    {
        const ListCase* c = Case(objectName);
        for (const auto& [path, ref] : bus.Lists(atspi::Bus::Root(application))) {
            atspi::List list = bus.ReadList(ref);
            const QString key = list.labelledBy.value(0, list.description);
            if (key == QString::fromUtf8(*c->labelledBy ? c->labelledBy : c->description))
                return list;
        }
        return std::nullopt;
    }

    static const ListCase* Case(const char* objectName);

    std::unique_ptr<atspi::Session> session;
    atspi::Bus bus;
    QString application;
};

const ListCase kLists[] = {
    {"DataBitsBox", "Datenbits:", "", "8", "7"},
    {"StopBitsBox", "Stoppbits:", "", "1", "2"},
    {"ParityBox", "Parität:", "", "Keine", "Gerade"},
    {"FlowBox", "Flusssteuerung:", "", "Keine", "Software (XON/XOFF)"},
    {"ProfileBox", "Profil wählen", "", "Read", "DB0ABC"},
    {"DriveBox", "", "Laufwerk", "/", "/media/usb"},
};

const ListCase* AccessibilityBusTest::Case(const char* objectName)
{
    for (const ListCase& c : kLists)
        if (QByteArray(c.objectName) == objectName)
            return &c;
    return nullptr;
}

} // namespace

TEST_F(AccessibilityBusTest, ListIsNamedByItsItemAndLabelledByItsLabel)
{
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.objectName);
        const std::optional<atspi::List> list = Find(c.objectName);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->role, atspi::kRoleComboBox);
        EXPECT_EQ(list->name, QString::fromUtf8(c.shown));
        EXPECT_EQ(list->description, QString::fromUtf8(c.description));
        EXPECT_EQ(list->labelledBy,
                  *c.labelledBy ? QStringList{QString::fromUtf8(c.labelledBy)} : QStringList{});
        EXPECT_EQ(list->childTexts, QStringList{}) << "a list has no edit field";

        ASSERT_EQ(session->Command(QByteArray("select ") + c.objectName + ' ' + c.choice), "selected");
        const std::optional<atspi::List> chosen = Find(c.objectName);
        ASSERT_TRUE(chosen.has_value()) << "after a choice";
        EXPECT_EQ(chosen->name, QString::fromUtf8(c.choice)) << "after a choice";
    }
}

// A box one can type into keeps its label as its name; its text is the edit field's.
TEST_F(AccessibilityBusTest, EditableBoxIsNamedByItsLabelAndItsEditFieldHoldsItsText)
{
    struct EditableCase {
        const char* label;
        const char* text;
    };
    for (const EditableCase& c : {EditableCase{"Anschluss:", "COM1"}, EditableCase{"Baudrate:", "9600"}}) {
        SCOPED_TRACE(c.label);
        std::optional<atspi::List> box;
        for (const auto& [path, ref] : bus.Lists(atspi::Bus::Root(application))) {
            atspi::List list = bus.ReadList(ref);
            if (list.labelledBy == QStringList{QString::fromUtf8(c.label)})
                box = list;
        }
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->role, atspi::kRoleComboBox);
        EXPECT_EQ(box->name, QString::fromUtf8(c.label));
        EXPECT_EQ(box->childTexts, QStringList{QString::fromUtf8(c.text)});
    }
}
