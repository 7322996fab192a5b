#pragma once

class QCoreApplication;

namespace platform {

// Installs Qt's German translations (standard buttons, shortcut names, dialogs, serial port
// errors) from Qt's translations folder and makes German (Germany) the default QLocale, so
// that spin boxes and validators take the decimal comma. Returns whether all translations
// were found.
bool LoadGermanTranslations(QCoreApplication& app);

} // namespace platform
