/*
 * Keeps the record of one workpiece and writes it out as an ini result file. clear_seq_results
 * starts a workpiece, the add_seq_* functions store each finished step into that same record, and
 * create_seq_result_file judges it, names the file and writes a COMMON section plus one STEPn
 * section per step up to the last one stored. The record must be cleared before each workpiece's
 * first step, or per-step results left from the previous workpiece would be judged.
 */
#include "sequencer/seq_result.h"

#include "common/file_name_part.h"
#include "common/number_format.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace {

// Step slots are 1..max_steps; slot 0 of the step arrays is never written by the store functions.
bool validStep(int k)
{
    return k >= 1 && k <= seq_type::max_steps;
}

// Sets r.steps to k even when k is lower than before, so r.steps is the last step stored, not a
// count: storing 5 then 3 leaves 3. Tightening values stored earlier in the slot are left as they
// were.
void storeStep(seq_result_type &r, int k, int steptype, bool res, const QString &name, const QDateTime &now)
{
    if (!validStep(k))
        return;
    seq_result_step_type &st = r.step[k];
    r.steps = k;
    st.stepname = name;
    st.steptype = steptype;
    st.result = res ? 1 : 0;
    st.datetime = now;
}

QString dateText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("hh:mm:ss"));
}

// Fixed decimals with '.', no blanks, no grouping.
QString fixed(double v, int decimals)
{
    return formatFixed(v, 18, decimals);
}

// The store functions here only set types 0, 1 and 2; any other type is written as UNKNOWN.
QString typeString(int steptype)
{
    switch (steptype) {
    case 0:
        return QStringLiteral("SCREW");
    case 1:
        return QStringLiteral("OTHER");
    case 2:
        return QStringLiteral("PICKUP");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// All ten identifier slots are written, empty ones too. RESULT_STRING is PASSED only for result 1;
// results 2 and 3 both give FAILED.
void writeCommon(IniFile &ini, const seq_result_type &r, const QString &user, const QDateTime &now)
{
    const QString sec = QStringLiteral("COMMON");
    ini.writeString(sec, QStringLiteral("PROG-NAME"), r.progname);
    ini.writeString(sec, QStringLiteral("PROD_NO"), r.productno);
    ini.writeString(sec, QStringLiteral("DATE"), dateText(now));
    ini.writeString(sec, QStringLiteral("TIME"), timeText(now));
    ini.writeInteger(sec, QStringLiteral("RESULT"), r.result);
    ini.writeString(sec, QStringLiteral("RESULT_STRING"),
                    r.result == 1 ? QStringLiteral("PASSED") : QStringLiteral("FAILED"));
    ini.writeString(sec, QStringLiteral("USER"), user);
    ini.writeString(sec, QStringLiteral("SCREWDRIVER"), r.screwdriver_type);
    ini.writeString(sec, QStringLiteral("SCREWDRIVER_SERIAL"), r.screwdriver_serial);
    ini.writeInteger(sec, QStringLiteral("REQ_STEPS"), r.req_steps);
    ini.writeInteger(sec, QStringLiteral("STEPS"), r.steps);
    ini.writeString(sec, QStringLiteral("TORQUE_UNIT"), QStringLiteral("Nm"));
    ini.writeString(sec, QStringLiteral("ANGLE_UNIT"), QString(QChar(0xB0)));
    ini.writeString(sec, QStringLiteral("TIME_UNIT"), QStringLiteral("s"));
    for (int k = 1; k <= seq_type::max_scans; ++k) {
        ini.writeString(sec, QStringLiteral("ID_NAME") + QString::number(k), r.id_name[k]);
        ini.writeString(sec, QStringLiteral("ID") + QString::number(k), r.id[k]);
    }
}

// Every step gets name, type, result, retries, date and time; only a tightening adds RESULT_STEP
// and its values. PASS needs result exactly 1, so a controller code such as 2 writes FAIL.
void writeStep(IniFile &ini, int n, const seq_result_step_type &st)
{
    const QString sec = QStringLiteral("STEP") + QString::number(n);
    const bool screw = st.steptype == 0;
    ini.writeString(sec, QStringLiteral("NAME"), st.stepname);
    ini.writeInteger(sec, QStringLiteral("TYPE"), st.steptype);
    ini.writeString(sec, QStringLiteral("TYPE_STRING"), typeString(st.steptype));
    ini.writeInteger(sec, QStringLiteral("RESULT"), st.result);
    if (screw)
        ini.writeInteger(sec, QStringLiteral("RESULT_STEP"), st.result_step);
    ini.writeString(sec, QStringLiteral("RESULT_STRING"),
                    st.result == 1 ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    ini.writeInteger(sec, QStringLiteral("RETRIES"), st.retries);
    ini.writeString(sec, QStringLiteral("DATE"), dateText(st.datetime));
    ini.writeString(sec, QStringLiteral("TIME"), timeText(st.datetime));
    if (!screw)
        return;
    ini.writeString(sec, QStringLiteral("SCREW_RESULT"), st.screw_result);
    ini.writeInteger(sec, QStringLiteral("PROGRAM"), st.programm);
    // Slot 0 holds the totals; torque keeps 7 decimals, angle 2 and time 1.
    ini.writeString(sec, QStringLiteral("TOTAL_TORQUE"), fixed(st.torque[0], 7));
    ini.writeString(sec, QStringLiteral("TOTAL_ANGLE"), fixed(st.angle[0], 2));
    ini.writeString(sec, QStringLiteral("TOTAL_TIME"), fixed(st.time[0], 1));
    for (int j = 1; j <= 8; ++j) {
        const QString n = QString::number(j);
        ini.writeString(sec, QStringLiteral("TORQUE") + n, fixed(st.torque[j], 7));
        ini.writeString(sec, QStringLiteral("ANGLE") + n, fixed(st.angle[j], 2));
        ini.writeString(sec, QStringLiteral("TIME") + n, fixed(st.time[j], 1));
    }
}

} // namespace

void clear_seq_results(seq_result_type &r, const seq_type &seq,
                       const std::array<QString, seq_type::max_scans + 1> &seq_id, int scan_count,
                       const QString &serial, const QString &sensor_type, const QDateTime &now)
{
    // All ten identifiers are cleared first so slots above scan_count don't carry the previous
    // workpiece's values; their names are left as they were.
    for (QString &id : r.id)
        id.clear();
    // A scan_count of 0 or less copies none; a count above 10 stops at 10.
    for (int k = 1; k <= qMin(scan_count, seq_type::max_scans); ++k) {
        r.id[k] = seq_id[k];
        r.id_name[k] = seq.scan_id[k];
    }
    r.screwdriver_serial = serial;
    r.screwdriver_type = sensor_type;
    r.result = 0;
    r.datetime = now;
    r.req_steps = seq.steps;
    r.steps = 0;
    // Only result and retries are reset; names, types and values stay until the step is stored
    // again, and a step never stored judges as failed because its result is 0.
    for (seq_result_step_type &st : r.step) {
        st.result = 0;
        st.retries = 0;
    }
    r.progname = seq.Productname;
    r.productno = seq.Productno;
}

void add_seq_screw_result(seq_result_type &r, int seq_step, const result_record &v, const QString &name,
                          const QString &result_string, int retries, const QDateTime &now)
{
    if (!validStep(seq_step))
        return;
    seq_result_step_type &st = r.step[seq_step];
    st.steptype = 0;
    st.result = v.result;
    st.result_step = v.step;
    st.programm = v.n;
    st.screw_result = result_string;
    // The frame's elements 0..7 go to slots 1..8, and element 16 goes to the totals in slot 0.
    for (int j = 1; j <= 8; ++j) {
        st.torque[j] = v.torque[j - 1];
        st.angle[j] = v.angle[j - 1];
        st.time[j] = v.time[j - 1];
    }
    st.torque[0] = v.torque[16];
    st.angle[0] = v.angle[16];
    st.time[0] = v.time[16];
    r.steps = seq_step;
    st.stepname = name;
    st.datetime = now;
    st.retries = retries;
}

void add_seq_other_result(seq_result_type &r, int seq_step, bool res, const QString &name,
                          const QDateTime &now)
{
    storeStep(r, seq_step, 1, res, name, now);
}

void add_seq_pickup_result(seq_result_type &r, int seq_step, bool res, const QString &name,
                           const QDateTime &now)
{
    storeStep(r, seq_step, 2, res, name, now);
}

// Example: req_steps 5 with step 4 stored last gives 2. Otherwise each step 1..steps is checked,
// so steps 1 to 3 stored with step 2 at 0 gives 3; a tightening passes only with controller code
// 1.
int judge_seq_result(const seq_result_type &r)
{
    if (r.req_steps != r.steps)
        return 2;
    for (int k = 1; k <= qMin(r.steps, seq_type::max_steps); ++k)
        if (r.step[k].result != 1)
            return 3;
    return 1;
}

// Built from the log folder, then optionally the sequence file's name minus its last four
// characters (motor.sps gives motor_), then the non-empty identifiers 1..4 chosen in settings, the
// serial, the time stamp, and _PASS or _FAIL from r.result.
QString seq_result_file_name(const seq_log_settings &settings, const QString &sequence_file,
                             const seq_result_type &r, const QDateTime &now)
{
    QString name = paths::inFolder(settings.log_path, QString());
    if (settings.log_filename) {
        QString base = QFileInfo(sequence_file).fileName();
        // A name of four characters or fewer is kept whole; otherwise the last four are dropped
        // without checking that they form an extension.
        if (base.size() > 4)
            base.chop(4);
        name += base + u'_';
    }
    for (int k = 1; k <= 4; ++k)
        if (settings.log_scan[k] && !r.id[k].isEmpty())
            name += safeFileNamePart(r.id[k]) + u'_';
    name += safeFileNamePart(r.screwdriver_serial) + u'_' +
            now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
            (r.result == 1 ? QStringLiteral("_PASS.log") : QStringLiteral("_FAIL.log"));
    return name;
}

bool create_seq_result_file(seq_result_type &r, const seq_log_settings &settings,
                            const QString &sequence_file, const QString &user, const QDateTime &now,
                            QString *file_name, QString *error)
{
    // The record is judged before naming because the PASS or FAIL suffix reads r.result.
    r.datetime = now;
    r.result = judge_seq_result(r);
    const QString path = seq_result_file_name(settings, sequence_file, r, now);
    if (file_name)
        *file_name = path;
    // Opened over an existing file of the same name, which is updated.
    IniFile ini(path);
    writeCommon(ini, r, user, now);
    // Steps between 1 and the last stored one that got no result for this workpiece are written
    // too, with result 0 and whatever name and type their slot held.
    for (int k = 1; k <= qBound(0, r.steps, seq_type::max_steps); ++k)
        writeStep(ini, k, r.step[k]);
    if (ini.saveAs(path))
        return true;
    if (error)
        *error = ini.errorString();
    return false;
}
