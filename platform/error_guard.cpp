/*
 * Shows exceptions in one error box: Guard catches around a handler, ExceptionText picks the text,
 * and GuardedApplication sends each event dispatch through Guard.
 */
#include "platform/error_guard.h"

#include "platform/exception.h"
#include "platform/message_box.h"

namespace platform {

const QString UnknownExceptionText = QStringLiteral("Unbekannter Fehler");

namespace {

void ShowErrorBox(const QString& text)
{
    // Swallowing here keeps an error from the box itself out of Guard, which has no outer catch.
    try {
        MessageBox(text, ApplicationTitle(), Buttons::OK, Icon::Error);
    } catch (...) {
        // A failing box must not take the program down.
    }
}

} // namespace

QString ExceptionText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromUtf8(error.what());
}

void ShowException(const std::exception& error)
{
    ShowErrorBox(ExceptionText(error));
}

void Guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowErrorBox(UnknownExceptionText);
    }
}

void RunUnattended(const std::function<void()>& step)
{
    // Held across Guard so that the error box, too, is raised while boxes are deferred.
    const DeferredBoxes deferred;
    Guard(step);
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false if the dispatch threw.
    bool handled = false;
    Guard([&]() { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace platform
