#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "relay/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Portello"));

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    QTranslator serialTranslator;
    if (serialTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtserialport"),
                              QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&serialTranslator);

    portello::TForm1 Form1(QCoreApplication::applicationDirPath() + QStringLiteral("/portello.ini"));
    QObject::connect(&Form1, &portello::TForm1::Terminated, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Form1.show();
    return app.exec();
}
