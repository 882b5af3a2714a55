/*
 * Reads and writes sequence files as ini files with a General section, a Scans section and one
 * StepN section per step. The step_keys table drives both readStep and writeKeys, so each step
 * field has one key name and one order in both directions. SeqReader turns missing or unparsable
 * values into the caller's defaults. Loading always reads all 200 step sections; saving first
 * loads the existing file, then creates the picture folder, lets the caller write pictures, and
 * only then writes and saves the keys.
 */
#include "sequencer/sequence_file.h"

#include "common/make_folder.h"
#include "common/str_convert.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Section names shared by the reader and the writer.
const QString General = QStringLiteral("General");
const QString Scans = QStringLiteral("Scans");

QString stepSection(int n)
{
    return QStringLiteral("Step") + QString::number(n);
}

// A whole number as the file may hold it: decimal, or hexadecimal after
// "$" or "0x" (an older editor wrote some values that way).
bool parseFileInt(const QString &text, int &value)
{
    // Decimal is tried first. Otherwise a sign is skipped, a $ or 0x prefix is required, and the
    // rest must be hex digits with at most 8 counted from the first non-zero one: $0000FFFF has 4
    // and passes, 0x1FFFFFFFF has 9 and fails. The value then comes from str2int on the whole
    // text.
    if (parseDecimalInt(text, value))
        return true;
    QStringView s(text);
    if (s.startsWith(u'-') || s.startsWith(u'+'))
        s = s.mid(1);
    if (s.startsWith(u'$'))
        s = s.mid(1);
    else if (s.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        s = s.mid(2);
    else
        return false;
    if (s.isEmpty())
        return false;
    int significant = 0;
    for (QChar c : s) {
        if (hexDigit(c) < 0)
            return false;
        if (significant > 0 || c != u'0')
            ++significant;
    }
    if (significant > 8)
        return false;
    value = str2int(text);
    return true;
}

class SeqReader {
public:
    explicit SeqReader(const IniFile &ini) : ini_(ini) {}

    // A missing key and a value that is not a number both give def, so StepType=abc reads as the
    // default.
    int integer(const QString &section, const QString &key, int def) const
    {
        if (!ini_.valueExists(section, key))
            return def;
        int v;
        return parseFileInt(ini_.readString(section, key, QString()), v) ? v : def;
    }
    // Any non-zero number reads as true, e.g. 2; an unparsable value keeps def.
    bool boolean(const QString &section, const QString &key, bool def) const
    {
        return integer(section, key, def ? 1 : 0) != 0;
    }
    QString text(const QString &section, const QString &key, const QString &def) const
    {
        return ini_.readString(section, key, def);
    }
    bool has(const QString &section, const QString &key) const { return ini_.valueExists(section, key); }

private:
    const IniFile &ini_;
};

// The keys of a step section in the order the writer writes them. PosXr
// and PosYr default to the left-arm values read just before them.
struct StepKey {
    const char *key;
    // Each entry sets exactly one of i, b and s; readStep and writeKeys test i, then b, and
    // otherwise use s.
    int seq_step_type::*i = nullptr;
    bool seq_step_type::*b = nullptr;
    QString seq_step_type::*s = nullptr;
};

// A field added here is both read and written under the same key.
const StepKey step_keys[] = {
    {"StepType", &seq_step_type::step_type},
    {"StepName", nullptr, nullptr, &seq_step_type::step_name},
    {"pgm", &seq_step_type::pgm},
    {"RepairPgm", &seq_step_type::RepairPgm},
    {"RepairNo", &seq_step_type::RepairNo},
    {"KeepPicture", nullptr, &seq_step_type::keepPicture},
    {"Picture1", nullptr, nullptr, &seq_step_type::Picture1},
    {"Circle", nullptr, &seq_step_type::circle},
    {"Circlesize", &seq_step_type::circlesize},
    {"CircleX", &seq_step_type::circlex},
    {"CircleY", &seq_step_type::circley},
    {"Arrow", nullptr, &seq_step_type::arrow},
    {"ArrowStartX", &seq_step_type::arrowstartx},
    {"ArrowStartY", &seq_step_type::arrowstarty},
    {"ArrowEndX", &seq_step_type::arrowendx},
    {"ArrowEndY", &seq_step_type::arrowendy},
    {"ArrowWidth", &seq_step_type::arrowwidth},
    {"UsePicture2", nullptr, &seq_step_type::usepicture2},
    {"Picture2", nullptr, nullptr, &seq_step_type::picture2},
    {"Picture2Text", nullptr, nullptr, &seq_step_type::picture2text},
    {"CheckBit", nullptr, &seq_step_type::check_bit},
    {"Vacuum", nullptr, &seq_step_type::vacuum},
    {"Autostart", nullptr, &seq_step_type::autostart},
    {"Bit", &seq_step_type::bit},
    {"CheckPos", nullptr, &seq_step_type::check_pos},
    {"PosX", &seq_step_type::pos_xl},
    {"PosY", &seq_step_type::pos_yl},
    {"PosXr", &seq_step_type::pos_xr},
    {"PosYr", &seq_step_type::pos_yr},
    {"PosTolerance", &seq_step_type::pos_tol},
    {"CircleColor", &seq_step_type::circle_color},
    {"Input", &seq_step_type::input},
    {"Scan_ID", &seq_step_type::scan_id},
};

seq_step_type readStep(const SeqReader &r, int n)
{
    const QString sec = stepSection(n);
    seq_step_type st;
    // Starts from a default step, so a missing key keeps that field's default. PosXr and PosYr
    // take the already-read PosX and PosY as defaults, which needs them to follow PosX and PosY in
    // the table.
    for (const StepKey &k : step_keys) {
        const QString key = QLatin1String(k.key);
        if (k.i) {
            int def = st.*k.i;
            if (k.i == &seq_step_type::pos_xr)
                def = st.pos_xl;
            else if (k.i == &seq_step_type::pos_yr)
                def = st.pos_yl;
            st.*k.i = r.integer(sec, key, def);
        } else if (k.b) {
            st.*k.b = r.boolean(sec, key, st.*k.b);
        } else {
            st.*k.s = r.text(sec, key, st.*k.s);
        }
    }
    // The run indexes holders, identifiers and input bits with these.
    st.bit = qBound(0, st.bit, 7);
    // Example: Bit 9 becomes 7, Scan_ID 12 becomes 9 and Input -1 becomes 0; no other step field
    // is clamped.
    st.scan_id = qBound(0, st.scan_id, seq_type::max_scans - 1);
    st.input = qBound(0, st.input, 15);
    return st;
}

void readGeneral(const SeqReader &r, seq_type &s, const QString &folder)
{
    // def supplies the struct defaults for keys absent from the file.
    const seq_type def;
    s.Productname = r.text(General, QStringLiteral("Productname"), QString());
    s.Productno = r.text(General, QStringLiteral("Productno"), QString());
    // Steps is clamped to 0..200, so 250 reads as 200; ScanCount and Quantity are taken as
    // written.
    s.steps = qBound(0, r.integer(General, QStringLiteral("Steps"), 0), seq_type::max_steps);
    s.LoadParameterFile = r.boolean(General, QStringLiteral("LoadParameterFile"), false);
    s.supervisorunlock = r.boolean(General, QStringLiteral("SupervisorUnlock"), false);
    // A file without the key asks for the maker's PIN; a new sequence has none.
    s.unlockpin = r.text(General, QStringLiteral("Unlockpin"), QStringLiteral("6047"));
    s.Parameterfile = r.text(General, QStringLiteral("Parameterfile"), QString());
    s.scans = r.integer(General, QStringLiteral("ScanCount"), 0);
    s.individual_color = r.boolean(General, QStringLiteral("IndividualColor"), false);
    s.circle_color = r.integer(General, QStringLiteral("CircleColor"), def.circle_color);
    s.check_log = r.boolean(General, QStringLiteral("CheckLog"), false);
    // Without a CheckLogPath key, the check-log path is the sequence's picture folder.
    s.check_log_path = r.text(General, QStringLiteral("CheckLogPath"), folder);
    s.check_log_time = r.integer(General, QStringLiteral("CheckLogTime"), def.check_log_time);
    s.quantity = r.integer(General, QStringLiteral("Quantity"), 0);
}

void readScans(const SeqReader &r, seq_type &s)
{
    // All ten slots are read whatever ScanCount says; a missing name becomes Scan n, per-workpiece
    // defaults to true and the QR function to 0.
    for (int i = 1; i <= seq_type::max_scans; ++i) {
        const QString n = QString::number(i);
        s.scan_id[i] = r.text(Scans, QStringLiteral("ID") + n, QStringLiteral("Scan ") + n);
        s.scan_per_workpiece[i] = r.boolean(Scans, QStringLiteral("PerWorkpiece") + n, true);
        s.qr_function[i] = r.integer(Scans, QStringLiteral("QR-Function") + n, 0);
    }
}

// Steps is written as held, but only sections 1..steps after clamping; Step sections above that
// left in an existing file are not removed here, and a later load reads them back into seq.step.
void writeKeys(IniFile &ini, const seq_type &s)
{
    ini.writeString(General, QStringLiteral("Productname"), s.Productname);
    ini.writeString(General, QStringLiteral("Productno"), s.Productno);
    ini.writeInteger(General, QStringLiteral("Steps"), s.steps);
    ini.writeBool(General, QStringLiteral("LoadParameterFile"), s.LoadParameterFile);
    ini.writeBool(General, QStringLiteral("SupervisorUnlock"), s.supervisorunlock);
    ini.writeString(General, QStringLiteral("Unlockpin"), s.unlockpin);
    ini.writeString(General, QStringLiteral("Parameterfile"), s.Parameterfile);
    ini.writeInteger(General, QStringLiteral("ScanCount"), s.scans);
    ini.writeBool(General, QStringLiteral("IndividualColor"), s.individual_color);
    ini.writeInteger(General, QStringLiteral("CircleColor"), s.circle_color);
    ini.writeBool(General, QStringLiteral("CheckLog"), s.check_log);
    ini.writeString(General, QStringLiteral("CheckLogPath"), s.check_log_path);
    ini.writeInteger(General, QStringLiteral("CheckLogTime"), s.check_log_time);
    ini.writeInteger(General, QStringLiteral("Quantity"), s.quantity);

    for (int i = 1; i <= seq_type::max_scans; ++i) {
        const QString n = QString::number(i);
        ini.writeString(Scans, QStringLiteral("ID") + n, s.scan_id[i]);
        ini.writeBool(Scans, QStringLiteral("PerWorkpiece") + n, s.scan_per_workpiece[i]);
        ini.writeInteger(Scans, QStringLiteral("QR-Function") + n, s.qr_function[i]);
    }

    const int steps = qBound(0, s.steps, seq_type::max_steps);
    for (int n = 1; n <= steps; ++n) {
        const QString sec = stepSection(n);
        const seq_step_type &st = s.step[n];
        for (const StepKey &k : step_keys) {
            const QString key = QLatin1String(k.key);
            if (k.i)
                ini.writeInteger(sec, key, st.*k.i);
            else if (k.b)
                ini.writeBool(sec, key, st.*k.b);
            else
                ini.writeString(sec, key, st.*k.s);
        }
    }
}

} // namespace

QString sequence_picture_folder(const QString &file_name)
{
    // The last four characters are dropped without checking them: line.sps gives line/, and a name
    // of four characters or fewer gives /.
    QString folder = file_name.left(qMax<qsizetype>(0, file_name.size() - 4));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool load_sequence_file(const QString &file_name, seq_type &seq, QString &folder, QString *error)
{
    IniFile ini;
    // A missing file fails to load but is not an error; it reads as empty.
    if (!ini.load(file_name) && QFileInfo::exists(file_name)) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\".").arg(QDir::toNativeSeparators(file_name));
        return false;
    }
    const QString pictures = sequence_picture_folder(file_name);
    const SeqReader r(ini);
    // Built in a local and moved in last, so seq and folder change only after the read has
    // succeeded.
    seq_type s;
    readGeneral(r, s, pictures);
    readScans(r, s);
    // Every step section is read, not only 1..Steps, so steps beyond the count keep what the file
    // holds.
    for (int n = 1; n <= seq_type::max_steps; ++n)
        s.step[n] = readStep(r, n);
    seq = std::move(s);
    folder = pictures;
    return true;
}

void load_default_sequence(seq_type &seq)
{
    seq.Productname.clear();
    seq.Productno.clear();
    seq.Parameterfile.clear();
    seq.steps = 1;
    seq.LoadParameterFile = false;
    seq.scans = 0;
    for (int i = 1; i <= seq_type::max_scans; ++i) {
        seq.scan_id[i] = QStringLiteral("Scan ") + QString::number(i);
        seq.scan_per_workpiece[i] = true;
    }
    seq.circle_color = 65535;
    seq.individual_color = false;
    // Only steps 1..sequencer_joints (100) are reset; 101..200 keep what they held. The arrow end
    // is set to 300,144, unlike a default-constructed step.
    for (int n = 1; n <= sequencer_joints; ++n) {
        seq_step_type &st = seq.step[n];
        seq_step_type fresh;
        fresh.arrowendx = 300;
        fresh.arrowendy = 144;
        fresh.arrowwidth = st.arrowwidth;
        fresh.input = st.input;
        fresh.scan_id = st.scan_id;
        st = std::move(fresh);
    }
}

QString sequence_save_name(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > slash keeps the check to the last path part: dir.v/a becomes dir.v/a.sps, and
    // a.sps.bak also gets .sps appended.
    const bool hasSps = dot > slash && QStringView(name).mid(dot) == u".sps";
    return hasSps ? name : name + QStringLiteral(".sps");
}

SequenceSaveResult save_sequence_file(const QString &name, const seq_type &seq,
                                      const std::function<bool(const QString &, QString *)> &write_pictures)
{
    // file_name and folder are set before anything can fail, so the caller gets them with every
    // error; ok stays false on each early return.
    SequenceSaveResult out;
    out.file_name = sequence_save_name(name);
    out.folder = sequence_picture_folder(out.file_name);
    // Opened over its content, so keys this program does not write survive.
    IniFile ini;
    // An existing file that can't be read stops the save before the folder or pictures are
    // touched.
    if (!ini.load(out.file_name) && QFileInfo::exists(out.file_name)) {
        out.error = QStringLiteral("Cannot read \"%1\".").arg(QDir::toNativeSeparators(out.file_name));
        return out;
    }
    makeFolder(out.folder); // a folder that can't be made fails the pictures below
    if (write_pictures && !write_pictures(out.folder, &out.error))
        return out;
    writeKeys(ini, seq);
    // When saving fails, pictures already written into the folder stay there.
    if (!ini.saveAs(out.file_name)) {
        out.error = ini.errorString();
        return out;
    }
    out.ok = true;
    return out;
}
