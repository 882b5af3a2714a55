#include "results/curve_file.h"

#include "common/str_convert.h"
#include "common/whole_file.h"
#include "common/win1252.h"
#include "results/speed_power_align.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const char *const kVersions[] = {"SPG V1.0", "SPG V1.1", "SPG V1.2", "SPG V1.3", "SPG V1.4", "SPG V1.5"};

bool isBlankText(QStringView s)
{
    for (QChar c : s)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

// '.' decimal separator whatever the locale; leading blanks, a sign, a
// fraction and an exponent. The longest number at the start counts, and a
// field without one reads as 0. The writer's "+Inf"/"-Inf"/"Nan" come back.
double parseSpgNumber(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    char buf[64];
    int n = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    const QStringView rest = s.mid(i);
    if (rest.startsWith(u"Inf", Qt::CaseInsensitive))
        return negative ? -INFINITY : INFINITY;
    if (rest.startsWith(u"Nan", Qt::CaseInsensitive))
        return NAN;
    for (; i < s.size() && n < int(sizeof buf) - 1; ++i) {
        const char16_t c = s[i].unicode();
        if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')
            buf[n++] = char(c);
        else
            break;
    }
    double v = 0;
    const auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (r.ec != std::errc())
        return 0;
    return negative ? -v : v;
}

// The text up to the next ';', which is then cut off the rest; without a
// ';' the field is empty and the rest stays as it is.
QStringView nextField(QStringView &rest)
{
    const qsizetype p = rest.indexOf(u';');
    if (p < 0)
        return {};
    const QStringView f = rest.left(p);
    rest = rest.mid(p + 1);
    return f;
}

// Lines end in CR LF, LF or CR; a break at the very end opens no new line.
QVector<QStringView> splitLines(const QString &text)
{
    QVector<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(all.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && all[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(all.mid(start));
    return lines;
}

// The index into kVersions of the file's first line, -1 for none we know.
int versionOf(QStringView firstLine)
{
    int version = -1;
    for (int v = 0; v < 6; ++v)
        if (firstLine == QLatin1StringView(kVersions[v]))
            version = v;
    return version;
}

enum class Sensor { Torque, Force, Other };

// The second line names the sensor: exactly "T" or "F" up to V1.2, by its
// first character since V1.3. Nothing when the file ends before it or, from
// V1.3, it is empty.
std::optional<Sensor> readSensor(int version, const QVector<QStringView> &lines)
{
    if (lines.size() < 2)
        return std::nullopt;
    const QStringView sensor = lines[1];
    bool torque, force;
    if (version <= 2) {
        torque = sensor == u"T";
        force = sensor == u"F";
    } else {
        if (sensor.isEmpty())
            return std::nullopt;
        torque = sensor[0] == u'T';
        force = sensor[0] == u'F';
    }
    return torque ? Sensor::Torque : force ? Sensor::Force : Sensor::Other;
}

bool sensorFits(Sensor sensor, int unit_type)
{
    return (unit_type == 0 && sensor == Sensor::Torque) || (unit_type == 1 && sensor == Sensor::Force);
}

// The eight series of the chosen set and the colours of its steps.
struct CurveTargets {
    CurveSeries *ta, *tt, *st, *sa, *pt, *pa, *ca, *ct; // in the order of CurveSets::kActual
    uint32_t even, odd;
};

// Empties the chosen set, with room for one point per line.
CurveTargets clearTargets(CurveSets &sets, CurveTarget target, qsizetype lines)
{
    const bool ref = target == CurveTarget::Reference;
    const std::array<int, 8> &ids = ref ? CurveSets::kReference : CurveSets::kActual;
    CurveTargets t{};
    CurveSeries **place[] = {&t.ta, &t.tt, &t.st, &t.sa, &t.pt, &t.pa, &t.ca, &t.ct};
    for (int i = 0; i < 8; ++i) {
        *place[i] = &sets.series(ids[i]);
        (*place[i])->clear();
        (*place[i])->reserve(int(lines));
    }
    t.even = ref ? curve_colors::reference_even : curve_colors::actual_even;
    t.odd = ref ? curve_colors::reference_odd : curve_colors::actual_odd;
    t.ta->color_each_point = false;
    t.tt->color_each_point = false;
    return t;
}

// The fields of one point line, as far as its version has them.
struct PointFields {
    QStringView torque, angle, time, speed, power, second;
    QStringView rest; // V1.5: what follows the reserved field, the step first
    bool has_speed = false, has_second = false;
};

PointFields splitPointLine(int version, QStringView line)
{
    PointFields f;
    QStringView rest = line;
    switch (version) {
    case 0:
        f.torque = nextField(rest);
        f.angle = nextField(rest);
        f.time = rest;
        break;
    case 1:
        f.torque = nextField(rest);
        f.angle = nextField(rest);
        f.time = nextField(rest);
        f.speed = rest;
        f.has_speed = true;
        break;
    case 2:
        f.torque = nextField(rest);
        f.angle = nextField(rest);
        f.time = nextField(rest);
        f.speed = nextField(rest);
        f.power = rest;
        f.has_speed = !isBlankText(f.speed);
        break;
    case 3:
    case 4: {
        // The fields after power are optional: take what is there.
        QStringView parts[6];
        int n = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size() && n < 6; ++i) {
            if (i == line.size() || line[i] == u';') {
                parts[n++] = line.mid(start, i - start);
                start = i + 1;
            }
        }
        f.torque = parts[0];
        f.angle = parts[1];
        f.time = parts[2];
        f.speed = parts[3];
        f.power = parts[4];
        f.second = parts[5];
        f.has_speed = n > 3 && !isBlankText(f.speed);
        f.has_second = n > 5 && !isBlankText(f.second);
        break;
    }
    default:
        f.torque = nextField(rest);
        f.angle = nextField(rest);
        f.time = nextField(rest);
        f.speed = nextField(rest);
        f.power = nextField(rest);
        f.second = nextField(rest);
        nextField(rest); // reserved
        f.has_speed = !isBlankText(f.speed);
        f.has_second = !isBlankText(f.second);
        break;
    }
    f.rest = rest;
    return f;
}

// A V1.5 torque point carries its step: the label shown and the colour of
// odd and even steps.
void appendTorqueWithStep(const CurveTargets &t, QStringView rest, double angle, double time, double torque)
{
    const qsizetype p = rest.indexOf(u';');
    const QStringView stepText = p < 0 ? rest : rest.left(p);
    int step = -1;
    QString label;
    if (!parseDecimalInt(stepText, step)) {
        step = -1;
        label = stepLabel(-1);
    } else {
        label = stepText.toString();
    }
    // A written "-1" is a sample without a step, like an unreadable field.
    const uint32_t color = (step != -1 && step % 2 != 0) ? t.odd : t.even;
    // The last point line decides whether per-point colours show.
    t.ta->color_each_point = t.tt->color_each_point = step != -1;
    t.ta->append(angle, torque, label, color);
    t.tt->append(time, torque, label, color);
}

void appendPoint(const CurveTargets &t, int version, const PointFields &f)
{
    const double torque = parseSpgNumber(f.torque);
    const double angle = parseSpgNumber(f.angle);
    const double time = parseSpgNumber(f.time);

    if (version == 5) {
        appendTorqueWithStep(t, f.rest, angle, time, torque);
    } else {
        t.ta->append(angle, torque);
        t.tt->append(time, torque);
    }
    if (f.has_speed) {
        const double speed = parseSpgNumber(f.speed);
        const double power =
            version == 1 ? std::fabs(torque * 2 * M_PI * speed / 60) : parseSpgNumber(f.power);
        t.st->append(time, speed);
        t.sa->append(angle, speed);
        t.pt->append(time, power);
        t.pa->append(angle, power);
    }
    if (f.has_second) {
        const double second = parseSpgNumber(f.second);
        t.ca->append(angle, second);
        t.ct->append(time, second);
    }
}

} // namespace

QByteArray formatSpgNumber(double value)
{
    if (std::isnan(value))
        return QByteArray(20, ' ') + "Nan";
    if (std::isinf(value))
        return QByteArray(19, ' ') + (value > 0 ? "+Inf" : "-Inf");
    if (value == 0)
        value = 0; // no sign for a negative zero
    // d.dddddddddddddde+xx from the shortest exact conversion, rounded to
    // 15 significant digits, then laid out with a four-digit exponent.
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const char *e = std::find(buf, r.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    char out[24];
    out[0] = value < 0 ? '-' : ' ';
    std::memcpy(out + 1, buf, 16); // d.dddddddddddddd
    out[17] = 'E';
    out[18] = exponent < 0 ? '-' : '+';
    int a = std::abs(exponent);
    for (int i = 22; i >= 19; --i) {
        out[i] = char('0' + a % 10);
        a /= 10;
    }
    return QByteArray(out, 23);
}

QByteArray buildCurveFile(const CurveSets &sets, int unit_type)
{
    const CurveSeries &s1 = sets.series(1), &s2 = sets.series(2), &s5 = sets.series(5), &s9 = sets.series(9),
                      &s13 = sets.series(13);
    // Speed and power may start later than torque, and an estimated speed
    // is drawn back to the rundown start: each line takes the speed and
    // power of its own sample.
    const SpeedPowerAlign align = speed_power_align(s2, s5, s9);
    QByteArray out;
    out.reserve(32 + s1.count() * 160);
    out += "SPG V1.5\r\n";
    out += unit_type == 0 ? "TT\r\n" : "FT\r\n";

    auto colorAt = [&](int i) { return i < s1.colors.size() ? s1.colors[i] : curve_colors::kNoColor; };
    uint32_t remembered = s1.isEmpty() ? curve_colors::kNoColor : colorAt(0);
    QByteArray label = "0";
    for (int i = 0; i < s1.count(); ++i) {
        if (colorAt(i) != remembered) {
            remembered = colorAt(i);
            label = i < s1.labels.size() ? toWin1252(s1.labels[i]) : QByteArray();
        }
        out += formatSpgNumber(s1.ys[i]);
        out += ';';
        out += formatSpgNumber(s1.xs[i]);
        out += ';';
        if (i < s2.count())
            out += formatSpgNumber(s2.xs[i]);
        out += ';';
        if (const int k = align.speedIndex(i); k >= 0)
            out += formatSpgNumber(s5.ys[k]);
        out += ';';
        if (const int k = align.powerIndex(i); k >= 0)
            out += formatSpgNumber(s9.ys[k]);
        out += ';';
        if (i < s13.count())
            out += formatSpgNumber(s13.ys[i]);
        out += ";;";
        out += label;
        out += "\r\n";
    }
    return out;
}

bool save_graphics(const QString &filename, const CurveSets &sets, int unit_type)
{
    return writeWholeFile(filename, buildCurveFile(sets, unit_type));
}

CurveLoadResult loadCurveData(const QByteArray &bytes, CurveSets &sets, CurveTarget target, bool connected,
                              int &unit_type)
{
    CurveLoadResult result;
    const QString text = decodeTextFile(bytes);
    const QVector<QStringView> lines = splitLines(text);
    if (lines.isEmpty())
        return result; // CannotOpen

    const int version = versionOf(lines[0]);
    if (version < 0) {
        result.status = CurveLoadResult::UnknownVersion;
        return result;
    }
    const std::optional<Sensor> sensor = readSensor(version, lines);
    if (!sensor)
        return result;
    if (!connected)
        unit_type = *sensor == Sensor::Torque ? 0 : 1;
    if (!sensorFits(*sensor, unit_type)) {
        result.status = CurveLoadResult::SensorMismatch;
        return result;
    }

    const CurveTargets targets = clearTargets(sets, target, lines.size());
    for (qsizetype li = 2; li < lines.size(); ++li) {
        if (!lines[li].contains(u';'))
            continue;
        appendPoint(targets, version, splitPointLine(version, lines[li]));
        ++result.points;
    }
    ++sets.revision;
    result.status = CurveLoadResult::Loaded;
    return result;
}

CurveLoadResult loadCurveFile(const QString &filename, CurveSets &sets, CurveTarget target, bool connected,
                              int &unit_type)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return loadCurveData(bytes, sets, target, connected, unit_type);
}
