/*
 * Writes a parameter file's sections through IniFile, and reads a file back into upper-cased
 * lookup tables from which the controller's bulk write commands are built. A save calls the write
 * functions section by section from ParamState. A load calls ParamFileContent::load once and then
 * the command builders. The builders take values from the file but test implemented flags in the
 * current tables, so their output depends on the implemented lists already received.
 */
#include "link/param_file.h"

#include "common/str_convert.h"
#include "common/win1252.h"
#include "link/frames.h"
#include "link/param_page_design.h"

#include <QFile>

namespace {

const QString kPartData = QStringLiteral("PartData");
const QString kDevice = QStringLiteral("Device");
const QString kBasic = QStringLiteral("BASIC");
const QString kCalib = QStringLiteral("CALIB");

QString param_key(int n)
{
    // Key names carry the number as two hex digits after "P_0x".
    return QStringLiteral("P_0x") + hex2(n);
}

QString step_key(int s, int n)
{
    // Step keys put the step's two digits before the number's: step 2, number 3 gives "S_0x0203".
    return QStringLiteral("S_0x") + hex2(s) + hex2(n);
}

QByteArray h4(int v)
{
    return frames::hex(v, 4);
}

QByteArray h8(int32_t v)
{
    return frames::hex(v, 8);
}

// The lookup counter is optional; a null pointer skips counting.
void count(int *lookups)
{
    if (lookups)
        ++*lookups;
}

} // namespace

QString program_section(int p)
{
    return u'P' + hex2(p);
}

void write_param_file_head(IniFile &ini, const ResultHeader &header, const QString &serial)
{
    ini.writeString(kPartData, QStringLiteral("PartNo"), header.partno);
    ini.writeString(kPartData, QStringLiteral("PartName"), header.partname);
    ini.writeString(kPartData, QStringLiteral("PartBatch"), header.batch);
    ini.writeString(kPartData, QStringLiteral("PartComment"), header.comment);
    ini.writeString(kDevice, QStringLiteral("SNR"), serial);
}

void write_program_section(IniFile &ini, int program, const ParamState &s, int num_of_steps)
{
    const QString section = program_section(program);
    for (int n = 0; n < PARAM_COUNT; ++n) {
        const Param_t &p = s.program_params[size_t(n)];
        if (!p.implemented)
            continue;
        if (n < FIRST_TEXT_PARAM)
            ini.writeInteger(section, param_key(n), p.Value);
        else
            ini.writeString(section, param_key(n), p.text);
    }
    // num_of_steps is clamped to the table range, so a negative count writes no steps and a large
    // one stops at STEP_COUNT.
    for (int k = 0; k < std::clamp(num_of_steps, 0, STEP_COUNT); ++k)
        for (int n = 0; n < PARAM_COUNT; ++n)
            if (s.step_params[size_t(k)][size_t(n)].implemented)
                ini.writeInteger(section, step_key(k, n), s.step_params[size_t(k)][size_t(n)].Value);
}

void write_table_section(IniFile &ini, ParamKind kind, const ParamTable &table)
{
    const QString section = kind == ParamKind::calib ? kCalib : kBasic;
    // Table sections run up to number 254, and the format code, not FIRST_TEXT_PARAM, picks text
    // or number.
    for (int n = 0; n <= 254; ++n) {
        const Param_t &p = table[size_t(n)];
        if (!p.implemented)
            continue;
        if (param_format_code(kind, n) >= 200)
            ini.writeString(section, param_key(n), p.text);
        else
            ini.writeInteger(section, param_key(n), p.Value);
    }
}

bool ParamFileContent::load(const QString &path)
{
    // Cleared first so a failed load leaves no sections from an earlier file.
    m_sections.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    IniFile ini;
    ini.fromBytes(file.readAll());
    // A read error after a successful open still fails the load.
    if (file.error() != QFileDevice::NoError)
        return false;
    for (const QString &section : ini.sections()) {
        // Sections and keys are stored upper-cased so lookups ignore case; of keys differing only
        // in case, the first is kept.
        QHash<QString, QString> &keys = m_sections[section.toUpper()];
        for (const QString &key : ini.keys(section))
            if (!keys.contains(key.toUpper()))
                keys.insert(key.toUpper(), ini.readString(section, key, QString()));
    }
    return true;
}

bool ParamFileContent::has_section(const QString &section) const
{
    return m_sections.contains(section.toUpper());
}

std::optional<QString> ParamFileContent::value(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(section.toUpper());
    if (s == m_sections.constEnd())
        return std::nullopt;
    const auto k = s->constFind(key.toUpper());
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

int32_t ParamFileContent::number(const QString &section, const QString &key) const
{
    const std::optional<QString> v = value(section, key);
    return v ? str2int(*v) : 0;
}

QList<int> ParamFileContent::program_sections() const
{
    QList<int> out;
    // Each of 0..100 is probed by name, which gives ascending order.
    for (int p = 0; p <= 100; ++p)
        if (has_section(program_section(p)))
            out << p;
    return out;
}

QByteArray param_wire_text(const QString &text, int len)
{
    // Cut to len, then padded with blanks: "ab" at length 4 becomes "ab" followed by two blanks.
    QString t = text.left(len).leftJustified(len, u' ');
    for (QChar &c : t)
        if (c.unicode() < 0x20)
            c = u' ';
    return toWin1252(t);
}

QByteArray basic_bulk_command(const ParamFileContent &f, const ParamTable &basic, int *lookups)
{
    // FFFF in the number's place marks the bulk form.
    QByteArray cmd = "BSFFFF";
    for (int n = 0; n < PARAM_COUNT; ++n) {
        count(lookups);
        const std::optional<QString> v = f.value(kBasic, param_key(n));
        // Keys of parameters that are not implemented are skipped but still counted.
        if (v && basic[size_t(n)].implemented)
            cmd += h4(n) + h8(str2int(*v));
    }
    return cmd;
}

QByteArray program_bulk_command(const ParamFileContent &f, int file_program, int target,
                                const ParamTable &program, int *lookups)
{
    const QString section = program_section(file_program);
    QByteArray cmd = "PS" + h4(target) + "FFFFFFFF";
    for (int n = 0; n < PARAM_COUNT; ++n) {
        count(lookups);
        const std::optional<QString> v = f.value(section, param_key(n));
        if (!v)
            continue;
        // Numbers below FIRST_TEXT_PARAM are sent even when not implemented; texts go out at
        // exactly PROGRAM_TEXT_LENGTH characters.
        if (n < FIRST_TEXT_PARAM)
            cmd += h4(n) + h8(str2int(*v));
        else if (program[size_t(n)].implemented)
            cmd += h4(n) + param_wire_text(*v, PROGRAM_TEXT_LENGTH);
    }
    return cmd;
}

QByteArray step_bulk_command(const ParamFileContent &f, int file_program, int target, int step,
                             const ParamTable &step_table, int *lookups)
{
    const QString section = program_section(file_program);
    QByteArray cmd = "PS" + h4(target) + h4(step) + "FFFF";
    for (int n = 0; n < PARAM_COUNT; ++n) {
        count(lookups);
        const std::optional<QString> v = f.value(section, step_key(step, n));
        // The step's parameter 0 gates the whole step: without it only the head is sent, though
        // every key is still looked up.
        if (v && step_table[0].implemented)
            cmd += h4(n) + h8(str2int(*v));
    }
    return cmd;
}

QList<QByteArray> calib_commands(const ParamFileContent &f, const ParamTable &calib, int *lookups)
{
    QList<QByteArray> out;
    for (int n = 0; n <= 254; ++n) {
        count(lookups);
        const std::optional<QString> v = f.value(kCalib, param_key(n));
        if (!v || !calib[size_t(n)].implemented)
            continue;
        // Each calibration parameter becomes its own CS command rather than part of one bulk
        // command.
        if (param_format_code(ParamKind::calib, n) < 200)
            out << "CS" + h4(n) + h8(str2int(*v));
        else
            out << "CS" + h4(n) + param_wire_text(*v, CALIB_TEXT_LENGTH);
    }
    return out;
}
