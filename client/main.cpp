/*
 * Starts the application: sets the title and the German translations, builds the main window and
 * then each other window once, publishes each through its global pointer, runs the event loop and
 * clears those globals afterwards. Quitting is tied to the main window's Closed signal instead of
 * the last window closing, so a closing dialog does not end the program. The unique_ptrs are
 * destroyed in the reverse order of their declaration: the main window, declared first, goes last,
 * and each dialog is deleted before its parent, leaving the parent's child list on its own.
 */
#include "client/about_box.h"
#include "client/alarm_list.h"
#include "client/analog.h"
#include "client/chksums.h"
#include "client/clsersetting_dialog.h"
#include "client/debug_comport_input.h"
#include "client/explorer.h"
#include "client/locator.h"
#include "client/main_window.h"
#include "client/sonne.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/combo_box_names.h"
#include "platform/error_guard.h"
#include "platform/message_box.h"
#include "platform/translations.h"
#include "reports/algprop_dialog.h"
#include "reports/asynopprop_dialog.h"
#include "reports/mailprop_dialog.h"
#include "reports/aprsprop_dialog.h"
#include "reports/logprop_dialog.h"
#include "reports/ordner_dialog.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "reports/wingt_dialog.h"
#include "station/station_data.h"

#include <memory>

using namespace ventolux;

int main(int argc, char** argv)
{
    platform::GuardedApplication app(argc, argv);
    platform::SetApplicationTitle(QStringLiteral("Ventolux"));
    platform::LoadGermanTranslations(app);
    platform::NameComboBoxesByLabel();
    app.setQuitOnLastWindowClosed(false);

    // Every window once, the main window first: its FormCreate runs before any other exists.
    auto form = std::make_unique<TForm1>();
    QObject::connect(form.get(), &TForm1::Closed, &app, &QCoreApplication::quit);
    // FormCreate sets ProgramFolder and the schedule times, which several dialogs below take by
    // reference.
    platform::Guard([&] { form->FormCreate(); });
    auto aboutBox = std::make_unique<Tabout>(form.get(), ProgramVersion);
    about = aboutBox.get();
    auto alarms = std::make_unique<Talarmfrm>(form.get());
    alarmfrm = alarms.get();
    auto general = std::make_unique<TAlgprop>(TheProgramSettings(), form.get());
    Algprop = general.get();
    auto gauge = std::make_unique<Tanalog>(form.get(), station::TheStationData());
    analog = gauge.get();
    // The callback holds the unique_ptr by reference, which stays valid until main returns.
    auto aprs = std::make_unique<Taprsprop>(TheProgramSettings(), [&form] { form->WriteAprsFileNow(); }, form.get());
    aprsprop = aprs.get();
    auto checksums = std::make_unique<Tchksums>(form.get());
    chksums = checksums.get();
    auto input = std::make_unique<TdebugComportInput>(form.get(), form->ComPort1);
    debugComportInput = input.get();
    auto explorer = std::make_unique<TfrmExplorer>(form.get());
    frmExplorer = explorer.get();
    // The log dialog keeps the main window's log timer by reference.
    auto log = std::make_unique<Tlogprop>(TheProgramSettings(), *form->logtimer, form.get());
    logprop = log.get();
    // The name prompt comes just before the profile dialog, which keeps a reference to it.
    auto nameDlg = std::make_unique<TPasswordDlg>();
    PasswordDlg = nameDlg.get();
    auto profileDlg = std::make_unique<Tmailprop>(TheProfileTable(), *PasswordDlg, form.get());
    mailprop = profileDlg.get();
    auto folders = std::make_unique<Tordner>();
    ordner = folders.get();
    auto rose = std::make_unique<TWindrose>(form.get(), station::TheStationData());
    Windrose = rose.get();
    // wingtprop keeps references to the main window's folder and schedule fields and to the folder
    // dialog. That dialog is declared earlier, so it is destroyed later.
    auto wingt = std::make_unique<Twingtprop>(TheProgramSettings(), form->ProgramFolder, form->NextImportTime,
                                              form->NextReadTime, *folders);
    wingtprop = wingt.get();
    auto wind = std::make_unique<Twindx5>(form.get());
    windx5 = wind.get();
    auto locator = std::make_unique<TLocator>(form->Settings, form.get());
    Locator = locator.get();
    auto sun = std::make_unique<TfrmSonne>(form.get());
    frmSonne = sun.get();
    auto asynop = std::make_unique<Tasynopprop>(TheProgramSettings(), form->ProgramFolder, form.get());
    asynopprop = asynop.get();
    // Last of all windows.
    auto clientServer = std::make_unique<Tclsersetting>(*form->ClientSocket1, form->Settings.ClientActive, form.get());
    clsersetting = clientServer.get();

    form->show();
    const int result = app.exec();

    // Every global set above is cleared before the unique_ptrs delete the windows, so the main
    // window's null checks, as in GroupPacket, skip windows that are already gone.
    asynopprop = nullptr;
    clsersetting = nullptr;
    frmSonne = nullptr;
    Locator = nullptr;
    frmExplorer = nullptr;
    analog = nullptr;
    about = nullptr;
    mailprop = nullptr;
    PasswordDlg = nullptr;
    windx5 = nullptr;
    wingtprop = nullptr;
    ordner = nullptr;
    logprop = nullptr;
    aprsprop = nullptr;
    Algprop = nullptr;
    Windrose = nullptr;
    debugComportInput = nullptr;
    chksums = nullptr;
    alarmfrm = nullptr;
    return result;
}
