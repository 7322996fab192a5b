#include "client/main_window.h"

namespace ventolux {

void TForm1::RelayRequestStep()
{
}

} // namespace ventolux
