#pragma once
// Parameter files (.sdp): an ini file with the result header fields, the
// sensor serial number, one section per controller program (program-level
// "P_0xNN" and step-level "S_0xSSNN" keys), BASIC and CALIB. Windows-1252
// text, CR LF line ends; numbers in decimal.
#include "link/param_state.h"
#include "platform/ini_file.h"

#include <QHash>
#include <QList>
#include <QString>

// The four result header fields a file carries.
struct ResultHeader {
    QString partno, partname, batch, comment;
};

// "P00", "P0A": the section of program p.
QString program_section(int p);

// Writing, in the order a save writes: PartData and Device, then one
// section per program, then BASIC and CALIB. Only implemented parameters
// are written; texts as stored.
void write_param_file_head(IniFile &ini, const ResultHeader &header, const QString &serial);
void write_program_section(IniFile &ini, int program, const ParamState &s, int num_of_steps);
void write_table_section(IniFile &ini, ParamKind kind, const ParamTable &table);

// A parameter file read for loading; the file itself is never written.
class ParamFileContent {
public:
    // False when the file is missing or cannot be read.
    bool load(const QString &path);

    bool has_section(const QString &section) const;
    // The value of a key; nullopt when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // A whole number (decimal, or hexadecimal after "$" or "0x"); 0 when the
    // value is no such number or missing.
    int32_t number(const QString &section, const QString &key) const;
    // Programs 0 to 100 that have a section, ascending.
    QList<int> program_sections() const;

private:
    // Upper-cased section and key names; the first of equal keys counts.
    QHash<QString, QHash<QString, QString>> m_sections;
};

// A text as the controller takes it: padded with blanks or cut to len
// characters, control characters (below 0x20) as blanks, Windows-1252.
QByteArray param_wire_text(const QString &text, int len);

// The bulk writes of a load. Each reports through *lookups how many keys it
// looked up (the progress counts them).
// "BSFFFF" + number and value of every file key of an implemented basic
// parameter.
QByteArray basic_bulk_command(const ParamFileContent &f, const ParamTable &basic, int *lookups = nullptr);
// "PS" + target + "FFFFFFFF" + the file program's program-level keys: values
// whether implemented or not, texts (24 characters) only for implemented ones.
QByteArray program_bulk_command(const ParamFileContent &f, int file_program, int target,
                                const ParamTable &program, int *lookups = nullptr);
// "PS" + target + step + "FFFF" + the step's keys while the step's type
// (parameter 0) is implemented; the head alone otherwise.
QByteArray step_bulk_command(const ParamFileContent &f, int file_program, int target, int step,
                             const ParamTable &step_table, int *lookups = nullptr);
// One "CS" per file key of an implemented calibration parameter, values or
// texts (16 characters) by format code.
QList<QByteArray> calib_commands(const ParamFileContent &f, const ParamTable &calib, int *lookups = nullptr);
