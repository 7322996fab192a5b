#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

namespace detail {
struct IniDocument;
}

// An INI file read and written key by key, the way Windows' private-profile functions do it:
// outside a batch (below) every call opens the file, every write goes to the file at once and
// changes only the line of the key written; section and key names match without regard to case;
// text is Windows-1252.
//
// Syntax: "[name]" opens a section (blanks around the name are dropped); "key=value" holds a
// value, with blanks and tabs around key and value dropped; the first section of a name and
// the first key of a name in it win; lines starting with ";", lines without "=", and lines
// before the first section are no keys and are kept as they are. Quotes are part of the value.
// A UTF-8 byte order mark at the start of the file stands before its first line and stays there.
// Lines end in CR LF, LF or CR; new lines take the ending the file uses (CR LF in a new file);
// line breaks inside a written name or value become blanks.
//
// A write builds the whole new file beside the old one and renames it over the old one, so the
// old file stays whole when the write fails; the failure throws EIniFileException. Where the
// folder takes no new file (or refuses the rename), a file that may be written is written over
// in place, and put back whole when that write fails. Writing the value a key already holds
// leaves the file as it is. A file that exists but cannot be read reads as empty, and a write to
// it throws instead of replacing it.
//
// A batch (BeginUpdate .. EndUpdate, or IniFileBatch) reads the file once and holds it in memory:
// reads and writes in between work on that copy, and EndUpdate writes the file once, in the same
// way as a single write does, when a write changed the copy. The bytes are those that the same
// writes made one by one would give. Changes made to the file by others during a batch are not
// seen, and EndUpdate writes over them.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString FileName() const { return m_fileName; }

    // At most MaxValueLength characters of a value are returned.
    static constexpr int MaxValueLength = 2047;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal or "0x"/"$" hexadecimal, signed 32-bit; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer; any value other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value); // "1" or "0"

    // A section exists while it holds at least one key.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The key names of the section in file order.
    QStringList ReadSection(const QString& section) const;
    // "key=value" for each key of the section in file order.
    QStringList ReadSectionValues(const QString& section) const;
    // The names of all sections in file order.
    QStringList ReadSections() const;

    // Removes every section of that name with all its lines.
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Starts a batch. Within a batch it only counts: the outermost EndUpdate ends it.
    void BeginUpdate();
    // Ends the batch and writes the file if it changed; a refused write throws
    // EIniFileException, ends the batch all the same and leaves the old file whole.
    void EndUpdate();
    // Ends the batch, however deep, without writing anything.
    void CancelUpdate();
    bool Updating() const { return m_batch != nullptr; }

private:
    QString m_fileName;
    std::unique_ptr<detail::IniDocument> m_batch; // the file held during a batch
    bool m_batchChanged = false;
    bool m_batchReadable = true; // false: the file exists but could not be read
    int m_batchDepth = 0;
};

// A batch for the scope: Commit ends it by writing the file; a scope left without Commit (an
// exception on the way) writes nothing.
class IniFileBatch {
public:
    explicit IniFileBatch(TIniFile& ini) : m_ini(ini) { m_ini.BeginUpdate(); }
    ~IniFileBatch()
    {
        if (m_open)
            m_ini.CancelUpdate();
    }
    IniFileBatch(const IniFileBatch&) = delete;
    IniFileBatch& operator=(const IniFileBatch&) = delete;

    void Commit()
    {
        m_open = false;
        m_ini.EndUpdate();
    }

private:
    TIniFile& m_ini;
    bool m_open = true;
};

} // namespace platform
