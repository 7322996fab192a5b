#include "client/main_window.h"

#include "platform/clock.h"
#include "reports/asynop_bulletin.h"
#include "reports/asynopprop_dialog.h"
#include "reports/program_settings.h"

namespace ventolux {

// The building steps run at once, active or not; they copy nothing to the target or archive.
void TForm1::NeueDateiClick()
{
    AsynopNewFile(Settings, ProgramFolder, platform::Now());
}

void TForm1::ZeileAnhClick()
{
    AsynopAppendReport(Data, Settings, ProgramFolder, platform::Now());
}

void TForm1::DateieendeClick()
{
    AsynopCloseFile(Settings, ProgramFolder);
}

void TForm1::ASYNOP1Click()
{
    if (asynopprop)
        RunAsynopDialog(*asynopprop);
}

void TForm1::ShowAsynopStatus()
{
    StatusBar1->SetPanelText(0, AsynopStatusText(Settings, ProgramFolder));
}

} // namespace ventolux
