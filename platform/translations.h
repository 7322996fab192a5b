#pragma once

class QCoreApplication;

namespace platform {

// Installs Qt's German translations (standard buttons, shortcut names, dialogs, serial port
// errors) from Qt's translations folder. Returns whether all of them were found.
bool LoadGermanTranslations(QCoreApplication& app);

} // namespace platform
