// The INI reader on arbitrary file contents: nothing may crash, and what it reports must hold
// together (every listed key exists, values keep the length limit, a write reads back).
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/ini_fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/ini_fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    platform::TIniFile ini(path);
    const QStringList sections = ini.ReadSections();
    if (qEnvironmentVariableIsSet("INI_FUZZ_STATS"))
        fprintf(stderr, "%zu bytes, %lld sections\n", size, (long long)sections.size());
    for (const QString& section : sections) {
        const QStringList keys = ini.ReadSection(section);
        Check(ini.SectionExists(section) == !keys.isEmpty());
        for (const QString& key : keys) {
            Check(ini.ValueExists(section, key));
            Check(ini.ReadString(section, key, QString()).size() <= platform::TIniFile::MaxValueLength);
            ini.ReadInteger(section, key, 0);
        }
        Check(ini.ReadSectionValues(section).size() == keys.size());
    }
    // Now and then a write on top: it must read back, and the other sections stay as they were.
    if (size > 0 && data[0] % 8 == 0 && !sections.isEmpty()) {
        const QString section = sections.front();
        const QStringList before = ini.ReadSection(sections.back());
        ini.WriteString(section, QStringLiteral("FuzzKey"), QStringLiteral("Wert \xe4"));
        Check(ini.ReadString(section, QStringLiteral("fuzzkey"), QString()) == QStringLiteral("Wert \xe4"));
        if (sections.back().compare(section, Qt::CaseInsensitive) != 0)
            Check(ini.ReadSection(sections.back()) == before);
    }
    return 0;
}
