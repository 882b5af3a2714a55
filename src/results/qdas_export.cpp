/*
 * Writes the Q-DAS export. A fixed table of 29 characteristics (result, result step, then torque,
 * angle and time for the total and for steps 1..8) decides, through the config's switches, which
 * header blocks and value fields appear. export_qdas checks the part number, makes the folder and
 * picks the next running number. It then builds the header from the sources and the values from
 * the valid result rows, both in Windows-1252, and writes them as one or two files.
 */
#include "results/qdas_export.h"

#include "common/make_folder.h"
#include "common/whole_file.h"
#include "common/win1252.h"
#include "link/result_frame.h"
#include "platform/paths.h"
#include "results/result_table_model.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr char SI = 0x0F;  // between the records of a line
constexpr char DC4 = 0x14; // between the fields of the result record
constexpr int kPositions = 29;

// Characteristic at position p (1..29), in the file's fixed order.
struct Characteristic {
    int field;  // index into qs_config_t
    int column; // result-table column of the value
    QString description;
    // kind chooses the decimals and the unit line written for the characteristic in the header.
    enum Kind { result, step, torque, angle, time } kind;
};

const std::array<Characteristic, kPositions> &characteristics()
{
    static const std::array<Characteristic, kPositions> table = [] {
        std::array<Characteristic, kPositions> t;
        // Positions 0 and 1 read result-table columns 5 and 6, switched by config fields 0 and 1.
        t[0] = {0, 5, QStringLiteral("Result"), Characteristic::result};
        t[1] = {1, 6, QStringLiteral("Result Step"), Characteristic::step};
        // Each k fills three consecutive positions. For k = 2, position 8 is Torque Step 2 (field
        // 4, column 14), position 9 is Angle Step 2 (field 13, column 15) and position 10 is Time
        // Step 2 (field 22, column 16). k = 0 gives the Total names at positions 2..4.
        for (int k = 0; k <= 8; ++k) {
            const QString n = QString::number(k);
            const size_t p = size_t(2 + 3 * k);
            t[p] = {2 + k, 8 + 3 * k, k ? QStringLiteral("Torque Step ") + n : QStringLiteral("Total Torque"),
                    Characteristic::torque};
            t[p + 1] = {11 + k, 9 + 3 * k,
                        k ? QStringLiteral("Angle Step ") + n : QStringLiteral("Total Angle"),
                        Characteristic::angle};
            t[p + 2] = {20 + k, 10 + 3 * k,
                        k ? QStringLiteral("Time Step ") + n : QStringLiteral("Total Time"),
                        Characteristic::time};
        }
        return t;
    }();
    return table;
}

bool isOn(const qs_config_t &config, const Characteristic &c)
{
    // A field index the config does not know yields null and counts as switched off; only values
    // above zero switch a characteristic on.
    const int *v = qs_config_field(config, c.field);
    return v && *v > 0;
}

// Control characters would end or split a record.
QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Every Cc character is dropped, which includes CR, LF, SI and DC4, so a text cannot add a
    // line or field boundary of its own.
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}

bool hasControls(const QString &text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString numberName(int64_t n)
{
    // Zero-padded to eight digits, so 42 gives "00000042"; a number with more digits is written in
    // full, not cut.
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

} // namespace

QString replace_comma(const QString &text)
{
    QString out = text;
    out.replace(u',', u'.');
    return out;
}

int64_t search_filename(const QString &folder)
{
    int64_t largest = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // Only the last '.' ends the stem. "P1234.DFX" gives stem "P1234", which is stripped to
        // "1234" and counts as 1234; "12ab.txt" keeps "12ab" and is skipped.
        const qsizetype dot = name.lastIndexOf(u'.');
        QStringView stem = QStringView(name).left(dot < 0 ? name.size() : dot);
        while (!stem.isEmpty() && !(stem.front() >= u'0' && stem.front() <= u'9'))
            stem = stem.mid(1);
        if (stem.isEmpty())
            continue;
        // Digits only; a number past the 64-bit range does not count.
        if (!std::all_of(stem.begin(), stem.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        const qlonglong n = stem.toLongLong(&ok, 10);
        if (ok && n > largest)
            largest = n;
    }
    return largest;
}

bool qdas_folder_name_ok(const QString &partno)
{
    // Besides the path separators, '*', '$' and control characters are refused, so the part number
    // stays one plain name below the output folder.
    if (partno.isEmpty() || partno == u"." || partno == u".." || hasControls(partno))
        return false;
    for (QChar c : partno)
        if (c == u'/' || c == u'\\' || c == u'*' || c == u'$')
            return false;
    return true;
}

int qdas_torque_decimals(const QString &first_total_torque)
{
    // Example: " 12,50 " becomes "12.50", with the dot at index 2 and size 5, so 2 decimals; "12"
    // has no dot and gives 0.
    const QString t = replace_comma(first_total_torque).trimmed();
    const qsizetype dot = t.indexOf(u'.');
    return dot < 0 ? 0 : int(t.size() - dot - 1);
}

QByteArray qdas_header(const qdas_settings &settings, const qdas_sources &s, int torque_decimals)
{
    QString text;
    const auto line = [&text](const QString &l) {
        text += l;
        text += QStringLiteral("\r\n");
    };
    // The K0100 line carries the fixed count 29 whatever the switches, and the part lines always
    // follow it.
    line(QStringLiteral("K0100 29"));
    line(QStringLiteral("K1001 ") + withoutControls(s.partno));
    line(QStringLiteral("K1002 ") + withoutControls(s.partname));
    line(QStringLiteral("K1900 ") + withoutControls(s.comment));
    line(QStringLiteral("K1021 "));
    line(QStringLiteral("K1022 ") + withoutControls(s.company));
    line(QStringLiteral("K1202 ") + withoutControls(s.sensor_type) + u' ' + withoutControls(s.serial));
    // r numbers only the switched-on characteristics, so with only positions 0 and 2 on they
    // become characteristics 1 and 2.
    int r = 0;
    for (const Characteristic &c : characteristics()) {
        if (!isOn(settings.config, c))
            continue;
        const QString n = QString::number(++r);
        line(QStringLiteral("K2001/") + n + u' ' + n);
        line(QStringLiteral("K2002/") + n + u' ' + c.description);
        // Angle and time keep one decimal; result and step get none and write no K2142 unit line.
        int decimals = 1;
        QString unit;
        switch (c.kind) {
        case Characteristic::result:
        case Characteristic::step:
            decimals = 0;
            break;
        case Characteristic::torque:
            decimals = torque_decimals;
            unit = withoutControls(s.unit_string);
            break;
        case Characteristic::angle:
            unit = QStringLiteral("\u00B0");
            break;
        case Characteristic::time:
            unit = QStringLiteral("s");
            break;
        }
        line(QStringLiteral("K2022/") + n + u' ' + QString::number(decimals));
        if (c.kind != Characteristic::result && c.kind != Characteristic::step)
            line(QStringLiteral("K2142/") + n + u' ' + unit);
    }
    return toWin1252(text);
}

QByteArray qdas_values(const qdas_settings &settings, const qdas_sources &s, const result_table_model &table)
{
    // Separators: SI after each record, CR LF after the last one switched on.
    std::array<const char *, kPositions> separator{};
    // last marks the final switched-on position, the only one that ends the line with CR LF; every
    // earlier switched-on field is followed by SI.
    int last = -1;
    for (int p = 0; p < kPositions; ++p)
        if (isOn(settings.config, characteristics()[size_t(p)]))
            last = p;
    // With nothing switched on, no value lines are written at all, not even empty ones.
    if (last < 0)
        return {};
    // Null-terminated so that it appends as a one-character C string, like the "\r\n" literal
    // beside it.
    static const char si[] = {SI, 0};
    for (int p = 0; p < kPositions; ++p)
        separator[size_t(p)] = p == last ? "\r\n" : si;

    const QByteArray batch = toWin1252(withoutControls(s.batch));
    QByteArray out;
    const int rows = table.result_count();
    for (int row = 0; row < rows; ++row) {
        // Rows the table does not mark valid produce no line at all.
        if (!table.is_valid(row))
            continue;
        for (int p = 0; p <= last; ++p) {
            const Characteristic &c = characteristics()[size_t(p)];
            if (!isOn(settings.config, c))
                continue;
            // The result record bundles the result value (commas turned into points), a 0, columns
            // 1 and 2 joined by '/', another 0, and '#' with the batch, with its fields split by
            // DC4.
            if (c.kind == Characteristic::result) {
                out += toWin1252(replace_comma(table.cell(row, c.column)));
                out += DC4;
                out += '0';
                out += DC4;
                out += toWin1252(table.cell(row, 1));
                out += '/';
                out += toWin1252(table.cell(row, 2));
                out += DC4;
                out += '0';
                out += DC4;
                out += '#';
                out += batch;
            } else {
                // Every other value goes out as the table's cell text, without comma replacement.
                out += toWin1252(table.cell(row, c.column));
            }
            out += separator[size_t(p)];
        }
    }
    return out;
}

qdas_outcome export_qdas(const qdas_settings &settings, const qdas_sources &s,
                         const result_table_model &table)
{
    qdas_outcome o;
    // The part number is checked only when it names a subfolder; otherwise it only enters the
    // header, where control characters are already stripped.
    if (settings.qs_comment > 0 && !qdas_folder_name_ok(s.partno)) {
        o.status = qdas_outcome::InvalidPartNo;
        return o;
    }
    QString folder = paths::folderInUse(settings.qs_path);
    // The trailing '/' lets the part folder and the file names be appended directly.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (settings.qs_comment > 0)
        folder += s.partno + u'/';
    // The output folder and the part number's folder are made when missing.
    if (!makeFolder(folder, &o.error))
        return o;
    // Example: entries 00000007.DFD and 00000007.DFX give 7, so this export takes 00000008;
    // folders with numeric names count as well.
    const int64_t largest = search_filename(folder);
    // This stops before largest + 1 could overflow.
    if (largest == std::numeric_limits<int64_t>::max()) {
        o.error = QStringLiteral("No running number is left in \"%1\".").arg(folder);
        return o;
    }
    const QString name = numberName(largest + 1);
    // qs_format 0 gives one .DFQ holding header and values, and above 0 a .DFD header plus a .DFX
    // value file under the same number. Below 0, oneFile still holds but the extension is .DFD, so
    // header and values go together into one .DFD.
    const bool oneFile = settings.qs_format <= 0;
    o.file_name = name + (settings.qs_format == 0 ? QStringLiteral(".DFQ") : QStringLiteral(".DFD"));

    const QByteArray header = qdas_header(
        settings, s, qdas_torque_decimals(table.result_count() > 0 ? table.cell(0, 8) : QString()));
    const QByteArray values = qdas_values(settings, s, table);
    if (!writeWholeFile(folder + o.file_name, oneFile ? header + values : header, &o.error))
        return o;
    // If this write fails, the .DFD already written stays on disk and the status stays Failed.
    if (!oneFile && !writeWholeFile(folder + name + QStringLiteral(".DFX"), values, &o.error))
        return o;
    o.status = qdas_outcome::Exported;
    return o;
}
