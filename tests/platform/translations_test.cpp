/*
 * Checks that loading the German translations changes Qt's own dialog texts, its native key names
 * and the default locale's decimal separator.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLocale>

#include <gtest/gtest.h>

TEST(Translations, GermanPlatformTexts)
{
    ASSERT_TRUE(platform::LoadGermanTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Abbrechen");
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_I).toString(QKeySequence::NativeText).toStdString(),
              "Strg+I");
    EXPECT_EQ(QLocale().decimalPoint().toStdString(), ",");
}
