/*
 * Makes German (Germany) the default QLocale and installs the German qtbase and qtserialport
 * translations from Qt's folder, reporting whether both loaded.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool LoadGermanTranslations(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool all = true;
    for (const char* name : {"qtbase_de", "qtserialport_de"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), folder)) {
            QCoreApplication::installTranslator(translator);
        } else {
            // A translator that fails to load is deleted; installed ones stay owned by app.
            delete translator;
            all = false;
        }
    }
    return all;
}

} // namespace platform
