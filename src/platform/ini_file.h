#pragma once
// Ini files as the Windows profile functions read and write them: section and
// key names without regard to case, values trimmed with one pair of double
// quotes removed, the file updated in place so that lines we do not write
// (other keys, other sections, comments) survive. Text is Windows-1252.
// Changes stay in memory until save(), which replaces the file whole.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class IniFile {
public:
    IniFile() = default;
    // Reads path when it exists; a missing or unreadable file, or anything
    // at the name that is not a regular file, starts empty.
    explicit IniFile(const QString &path);

    // Replaces the content by the file's; false when it can't be read.
    bool load(const QString &path);
    const QString &fileName() const { return m_path; }

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal (optional sign); anything else gives def.
    int32_t readInteger(const QString &section, const QString &key, int32_t def) const;
    int64_t readInt64(const QString &section, const QString &key, int64_t def) const;
    // Any integer other than 0 is on; a value that is no integer gives def.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // The first key of that name is replaced where it stands; a new key goes
    // to the end of its section, a new section to the end of the file.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int64_t value);
    void writeBool(const QString &section, const QString &key, bool value);
    void deleteKey(const QString &section, const QString &key);

    // Writes everything to fileName() through a temporary file and a rename.
    // On failure returns false and errorString() names the file.
    bool save();
    bool saveAs(const QString &path);
    const QString &errorString() const { return m_error; }

    // The whole text as save() writes it (CR LF line ends).
    QByteArray toBytes() const;
    void fromBytes(const QByteArray &bytes);

private:
    struct Line {
        QString text;  // the line as read or written
        QString key;   // key of a "key=value" line, else empty
        QString value; // raw value (untrimmed) of a key line
        bool isSection = false;
        QString section; // section name of a "[name]" line
    };
    // Index range [first, end) of the lines that belong to a section (after
    // its header); first == -1 when the section does not exist.
    std::pair<int, int> sectionRange(const QString &section) const;
    int findKey(const QString &section, const QString &key) const;

    QString m_path;
    QString m_error;
    std::vector<Line> m_lines;
};
