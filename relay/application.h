#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace portello {

class TForm1;

// Makes app Portello (its name, the German platform texts, lists named for screen readers) and
// shows its main window, with its settings in iniFileName. The program ends when the window
// says so (closed, or "B&eenden"), not when a box or a dialog was the last window to close.
std::unique_ptr<TForm1> StartRelay(QApplication& app, const QString& iniFileName);

} // namespace portello
