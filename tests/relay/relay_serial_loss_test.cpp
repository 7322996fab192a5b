// The relay's serial device goes away while it serves (the far end of its pseudo-terminal closed,
// as a USB adapter unplugged) and comes back under the same name.

#include <gtest/gtest.h>

#include "common/open_boxes.h"
#include "common/print_qstring.h"
#include "common/unexpected_boxes.h"
#include "relay_fixture.h"

using station::StationGroup;

namespace {

QByteArray Request(StationGroup kind)
{
    return QByteArray(1, char(station::GroupStartByte(kind)));
}

class RelaySerialLoss : public relaytest::RelayFixture {
protected:
    // Whether the client gets the groups of seed for every kind.
    static bool AnswersWith(relaytest::Client& client, int seed)
    {
        for (StationGroup kind : station::AllStationGroups)
            if (client.Ask(Request(kind), station::GroupLength(kind)) != relaytest::MakeGroup(kind, seed))
                return false;
        return true;
    }

    // The device goes away: the station's end and socat end.
    void Unplug()
    {
        stationLine.Close();
        pty.Stop();
    }
};

TEST_F(RelaySerialLoss, LossIsToldOnceTheServerAnswersFromTheStoresAndServerStartenTakesThePortAgain)
{
    Start();
    FeedAllGroups(21);
    auto client = ConnectedClient(port);
    ASSERT_TRUE(client);
    ASSERT_TRUE(AnswersWith(*client, 21));

    platform::MessageBoxRecorder boxes;
    Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Empty(); }, 10000)) << "the loss was not told";
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_TRUE(form->ServerActive());
    // The same connection goes on getting the stored groups.
    EXPECT_TRUE(AnswersWith(*client, 21));
    EXPECT_EQ(client->socket.state(), QAbstractSocket::ConnectedState);
    ASSERT_EQ(boxes.Boxes().size(), 1) << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Unable to read com port %1: the device is no longer available").arg(pty.First()));
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);

    // "Server starten" while the device is away: the open error, the server stays.
    boxes.Clear();
    form->Serverstarten1->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Unable to open com port ") + pty.First()))
        << boxes.Last().text.toStdString();
    EXPECT_TRUE(form->ServerActive());
    EXPECT_TRUE(AnswersWith(*client, 21));

    // The device is back under its name: "Server starten" opens it, new groups arrive, and the
    // connection is kept.
    ASSERT_TRUE(pty.Start()) << pty.ErrorText().toStdString();
    boxes.Clear();
    form->Serverstarten1->trigger();
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    ASSERT_TRUE(form->ComPort1->Connected());
    EXPECT_TRUE(form->ServerActive());
    FeedAllGroups(22);
    EXPECT_TRUE(AnswersWith(*client, 22));
    EXPECT_EQ(client->socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
}

// Nobody at the screen: the loss's box stands without holding up the event that raised it, and
// the relay goes on serving the stores meanwhile.
TEST_F(RelaySerialLoss, TheLossBoxStandsWhileTheRelayServesOn)
{
    Start();
    FeedAllGroups(23);
    auto client = ConnectedClient(port);
    ASSERT_TRUE(client);

    const RealBoxesExpected realBoxes;
    HeldUpBoxes heldUp;
    Unplug();
    const QStringList expected{platform::ApplicationTitle() + ": "
                               + QStringLiteral("Unable to read com port %1: the device is no longer available").arg(pty.First())};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !OpenBoxes().isEmpty(); }, 10000)) << "the loss was not told";
    EXPECT_TRUE(heldUp.texts.isEmpty()) << "a box that held up its event: " << heldUp.texts.join('|').toStdString();
    EXPECT_EQ(OpenTexts(), expected);
    EXPECT_TRUE(AnswersWith(*client, 23));
    EXPECT_EQ(OpenTexts(), expected);
    CloseAllBoxes();
}

} // namespace
