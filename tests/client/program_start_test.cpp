// A start of the program as main() does it: the main window's FormCreate loads rorav.ini, whose
// ActiveAtStartup switches the program on before the other windows exist.
#include "client/chksums.h"
#include "client/debug_comport_input.h"
#include "client/main_window.h"
#include "client/settings_file.h"
#include "client/string_grid.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "reports/program_settings.h"
#include "station/decoders.h"
#include "station/record_fixture.h"
#include "tools/group_builder.h"
#include "tools/pty_pair.h"
#include "tools/serial_writer.h"

#include "view_windows.h"
#include "common/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;
using station::StationData;
using station::StationGroup;

namespace {


TEST(ProgramStart, ActiveAtStartupWithAPortThatOpens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The program opens one end of the pseudo-terminal pair as its COM port, and the writer at 96
    // feeds the other end, so the bytes arrive as they would from a real serial line.
    sim::PtyPair pty;
    ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
    {
        // The settings go into the same folder that StartFolder points at below, and the inner
        // block ends the file object's life before FormCreate reads that file.
        platform::TIniFile ini(SettingsFileName(folder.path() + "/"));
        ini.WriteBool("Alles", "ActiveAtStartup", true);
        ini.WriteString("Alles", "Comport", pty.First());
    }

    // The recorder collects any message box the program raises; the Empty checks before and after
    // the data run show that neither start-up nor decoding produced one.
    platform::MessageBoxRecorder boxes;
    StationData data = station_test::Pattern(true).Make();
    ProgramSettings settings;
    auto form = std::make_unique<TForm1>(data, settings);
    // StartFolder must be set before FormCreate, because FormCreate loads the settings file from
    // it, and ActiveAtStartup switches the program on there.
    form->StartFolder = folder.path() + "/";
    form->FormCreate();

    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(form->C1->isChecked());
    EXPECT_TRUE(form->ToolButton1->Down());
    EXPECT_TRUE(form->tmrSekunden->Enabled());
    EXPECT_TRUE(form->minutencount->Enabled());
    EXPECT_TRUE(form->tmrSekunden->Running());
    EXPECT_TRUE(form->minutencount->Running());
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_EQ(form->windowTitle(), "Ventolux - Aktiv");

    // The other windows, made after FormCreate as at a real start.
    auto grid = std::make_unique<Tchksums>(form.get());
    // The global pointers are set so the form's code can reach these windows; they are cleared at
    // the end, while the windows still exist.
    chksums = grid.get();
    auto input = std::make_unique<TdebugComportInput>(form.get(), form->ComPort1);
    debugComportInput = input.get();
    auto views = std::make_unique<ViewWindows>(*form, data);
    form->show();

    // The sent record uses the other pattern than data, so every decoded field visibly changes;
    // expected is built by decoding each group, without its first byte, into a copy of data.
    const StationData sent = station_test::Pattern(false).Make();
    StationData expected = data;
    QByteArray stream;
    for (StationGroup kind : station::AllStationGroups) {
        const QByteArray group = sim::BuildGroup(kind, sent);
        station::DecodeGroup(kind, group.mid(1), expected);
        stream += group;
    }
    sim::SerialWriter writer;
    ASSERT_TRUE(writer.Open(pty.Second()) && writer.Write(stream));
    const auto results = [&] {
        QStringList r;
        // Column 1, rows 1 to 5 of the checksum grid, one cell per group, must all read "OK!"
        // before the record is compared.
        for (int row = 1; row <= 5; ++row)
            r << grid->StringGrid1->Cells(1, row);
        return r;
    };
    // If the wait runs out, the failure message lists the five cells as they stand.
    ASSERT_TRUE(WaitUntil([&] { return results() == QStringList(5, "OK!"); })) << results().join(' ').toStdString();
    EXPECT_EQ(data, expected);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(form->tmrSekunden->Running());
    EXPECT_TRUE(form->minutencount->Running());

    // Closing the main window also closes its COM port.
    form->close();
    EXPECT_FALSE(form->ComPort1->Connected());
    // The view windows go first, before the global pointers are cleared.
    views.reset();
    debugComportInput = nullptr;
    chksums = nullptr;
}

} // namespace
