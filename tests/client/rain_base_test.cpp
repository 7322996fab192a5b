// The day's rain of a run's first day: the first rain group decoded, from the serial port or
// from the relay, sets the base, so "Seit 24h" and the APRS field "p" start at 0.
#include "client/main_window.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/text_file.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/group_builder.h"
#include "tools/pty_pair.h"

#include "relay_test_server.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ventolux;
using namespace relayclienttest;
using station::StationGroup;

namespace {

// Each run builds a fresh form on a fresh empty record, so the first rain group of that run is the
// one that must set the base.
class RainBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pair.IsReady()) << pair.ErrorText().toStdString();
    }
    void TearDown() override
    {
        // The form is destroyed before the profile table is cleared.
        form.reset();
        TheProfileTable().Clear();
    }

    // A start with an empty record, then "Aktiv" on the serial port.
    void Start()
    {
        // Start runs once per input in the same test, so the previous form, profiles and record
        // are dropped first.
        form.reset();
        TheProfileTable().Clear();
        data = {};
        const QString folder = dir.path() + "/";
        settings = ProgramSettings::Defaults(folder);
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
        // These settings are overwritten after FormCreate, so whatever it loaded is replaced:
        // automatic features are off and the APRS file is read after each tick.
        settings.autoImport = settings.autoRead = settings.autoLog = settings.autoAPRS = false;
        settings.APRSIntervall = 1;
        settings.NormalRegen = true;
        // The port is set to the pseudo-terminal end, then C1Click switches to "Aktiv"; the
        // assertion confirms the switch took effect.
        form->ComPort1->SetPort(pair.First());
        form->C1Click();
        ASSERT_TRUE(form->C1->isChecked());
    }

    // A minute later, the 60-second timer's tick; the APRS file's "p" field.
    QString MinuteTick()
    {
        // The fixture clock moves a full minute before the tick, as the real timer would.
        platform::AdvanceClock(60000);
        form->minutencountTimer();
        const QStringList lines = platform::ReadTextLines(settings.APRSDatei);
        // The field is read from the second line of the APRS file; a missing line or no match
        // returns an empty string, and a match returns the whole field, such as "p016".
        const QRegularExpressionMatch m = QRegularExpression("p(\\d+)").match(lines.value(1));
        return m.hasMatch() ? m.captured(0) : QString();
    }

    QString SinceRollover() const { return form->findChild<QLabel*>("Label79")->text(); }

    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(14, 10))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    sim::PtyPair pair;
    station::StationData data{};
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
};

TEST_F(RainBase, TheFirstRainGroupOfTheRunSetsTheBase)
{
    TestServer relay;
    ASSERT_TRUE(relay.listening);
    // Each input feeds one rain total through its own path, so the same sequence of checks runs
    // for both.
    struct Input {
        const char* name;
        std::function<void(quint16 total)> feed;
    };
    const Input inputs[] = {
        {"serial",
         [&](quint16 total) {
             station::StationData rain{};
             rain.Rain.Total = total;
             // The serial path hands the group's payload straight to the packet handler, so it is
             // decoded before the call returns.
             form->PacketBFPacket(sim::BuildPayload(StationGroup::GBF, rain));
         }},
        {"relay",
         [&](quint16 total) {
             station::StationData rain{};
             rain.Rain.Total = total;
             // Because Start makes a new form, the first relay feed of a run connects its socket.
             if (!form->ClientSocket1->Active()) {
                 ASSERT_TRUE(ConnectTo(*form->ClientSocket1, relay));
             }
             relay.Send(sim::BuildGroup(StationGroup::GBF, rain));
             // The relay delivers asynchronously, so the test waits until the decoded total shows
             // up in the record.
             ASSERT_TRUE(WaitFor([&] { return data.Rain.Total == total; }));
         }},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        Start();
        // The first total of the run, 5936, becomes the base, so the tick reports "p000" and the
        // rain since rollover is 0.
        input.feed(5936);
        EXPECT_EQ(MinuteTick(), "p000");
        EXPECT_EQ(form->RainSinceRollover, 0);
        // The total rises by 4 to 5940, but the label still shows 0 because it updates only on a
        // minute tick.
        input.feed(5940);
        EXPECT_EQ(SinceRollover(), "Seit 24h: 0 mm");
        EXPECT_EQ(MinuteTick(), "p016"); // 4 mm
        input.feed(5941); // the window shows the figure of the last minute tick
        EXPECT_EQ(SinceRollover(), "Seit 24h: 4 mm");
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    }
}

} // namespace
