#include "relay/application.h"

#include <QApplication>

#include "platform/combo_box_names.h"
#include "platform/message_box.h"
#include "platform/translations.h"
#include "relay/main_window.h"

namespace portello {

std::unique_ptr<TForm1> StartRelay(QApplication& app, const QString& iniFileName)
{
    QCoreApplication::setApplicationName(QStringLiteral("Portello"));
    platform::SetApplicationTitle(QStringLiteral("Portello"));
    platform::LoadGermanTranslations(app);
    platform::NameComboBoxesByLabel();
    // The main window is a tool window, which does not count as a last window; a box that
    // stands alone would otherwise end the program when it closes.
    app.setQuitOnLastWindowClosed(false);

    auto form = std::make_unique<TForm1>(iniFileName);
    QObject::connect(form.get(), &TForm1::Terminated, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form->show();
    return form;
}

} // namespace portello
