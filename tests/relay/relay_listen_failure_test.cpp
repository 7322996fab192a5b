// Listening again after a client's leave fails while nobody is at the screen: the box stands
// without holding up the event that raised it, and the relay goes on reading the station.

#include <gtest/gtest.h>

#include "common/open_boxes.h"
#include "common/print_qstring.h"
#include "common/unexpected_boxes.h"
#include "relay_fixture.h"

namespace {

using RelayListenFailure = relaytest::RelayFixture;

TEST_F(RelayListenFailure, TheBoxStandsWhileTheRelayGoesOnReadingTheStation)
{
    Start();
    // The sanitizer build checks the end of a loop thread once in a process and needs a free
    // descriptor for that: one end here, before the descriptors run out.
    form->Serveranhalten1->trigger();
    Start();

    const RealBoxesExpected realBoxes;
    HeldUpBoxes heldUp;
    ASSERT_TRUE(relaytest::LeaveWithoutDescriptorsLeft(*form->ServerSocket1, port));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !OpenBoxes().isEmpty(); }, 10000)) << "the failure was not told";
    EXPECT_TRUE(heldUp.texts.isEmpty()) << "a box that held up its event: " << heldUp.texts.join('|').toStdString();
    const QStringList open = OpenTexts();
    EXPECT_EQ(open.size(), 1) << open.join('|').toStdString();
    EXPECT_FALSE(form->ServerActive());
    FeedAllGroups(24);
    EXPECT_EQ(OpenTexts(), open);
    CloseAllBoxes();
}

} // namespace
