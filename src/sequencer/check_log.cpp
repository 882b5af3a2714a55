/*
 * Tests a check-log entry. The first line of the file is split at its first two semicolons into
 * time and date, and both are parsed in the locale's short date order. The entry passes when its
 * moment lies within max_minutes of now, either way. A missing file gives missing; a file that
 * cannot be opened or a stamp that cannot be parsed gives unreadable.
 */
#include "sequencer/check_log.h"

#include "common/file_name_part.h"
#include "common/win1252.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Runs of digits in text; false when it holds a letter (no date of ours).
bool numberRuns(const QString &text, std::vector<QString> &runs)
{
    // Digits build the current run and any other non-letter ends it: "03.04.24" gives runs 03, 04
    // and 24, while "3 Mar" fails at its first letter.
    QString current;
    for (QChar c : text) {
        if (c.isDigit()) {
            current += c;
            continue;
        }
        if (c.isLetter())
            return false;
        if (!current.isEmpty())
            runs.push_back(current);
        current.clear();
    }
    if (!current.isEmpty())
        runs.push_back(current);
    return true;
}

// The order of day, month and year in the locale's short date form, as the
// letters 'd', 'M', 'y'.
QString dateOrder(const QLocale &locale)
{
    const QString fmt = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    for (QChar c : fmt)
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order += c;
    // A format that does not name all three falls back to day, month, year.
    return order.size() == 3 ? order : QStringLiteral("dMy");
}

// A two-digit year lies within 50 years before and 49 after today's year.
int fullYear(const QString &digits, int today_year)
{
    int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    // With today's year 2024 the base is 1974: "80" becomes 1980, and "05" becomes 1905 and then
    // 2005, so two digits span 1974 to 2073.
    const int base = today_year - 50;
    y += base / 100 * 100;
    if (y < base)
        y += 100;
    return y;
}

QDate parseDate(const QString &text, const QLocale &locale, const QDate &today)
{
    std::vector<QString> runs;
    if (!numberRuns(text, runs) || runs.size() < 2 || runs.size() > 3)
        return {};
    QString order = dateOrder(locale);
    // Two runs are read as day and month in the locale's order, and the year stays today's.
    if (runs.size() == 2)
        order.remove(u'y');
    int d = 0, m = 0, y = today.year();
    for (int i = 0; i < order.size(); ++i) {
        const QString &run = runs[size_t(i)];
        if (run.size() > 4)
            return {};
        if (order[i] == u'd')
            d = run.toInt();
        else if (order[i] == u'M')
            m = run.toInt();
        else
            y = fullYear(run, today.year());
    }
    return QDate(y, m, d); // invalid for a day or month out of range
}

bool stripSuffix(QString &text, const QString &suffix)
{
    // An empty suffix would match every text, so it never counts as found.
    if (suffix.isEmpty() || !text.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    text.chop(suffix.size());
    text = text.trimmed();
    return true;
}

QTime parseTime(QString text, const QLocale &locale)
{
    text = text.trimmed();
    // An empty time field means midnight, so a date on its own still gives a stamp.
    if (text.isEmpty())
        return QTime(0, 0);
    // PM is tried before AM, each first in the locale's text and then as the literal word,
    // ignoring case.
    const bool pm = stripSuffix(text, locale.pmText()) || stripSuffix(text, QStringLiteral("PM"));
    const bool am = !pm && (stripSuffix(text, locale.amText()) || stripSuffix(text, QStringLiteral("AM")));
    std::vector<QString> runs;
    if (!numberRuns(text, runs) || runs.empty() || runs.size() > 3)
        return {};
    for (const QString &r : runs)
        if (r.size() > 2)
            return {};
    int h = runs[0].toInt();
    const int m = runs.size() > 1 ? runs[1].toInt() : 0;
    const int s = runs.size() > 2 ? runs[2].toInt() : 0;
    if (am || pm) {
        if (h > 12)
            return {};
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15; QTime then rejects minutes or
        // seconds out of range.
        h = (h % 12) + (pm ? 12 : 0);
    }
    return QTime(h, m, s);
}

} // namespace

QString check_log_file_name(const QString &folder, const QString &first_id)
{
    return paths::inFolder(folder, safeFileNamePart(first_id) + QStringLiteral(".txt"));
}

QDateTime parse_locale_date_time(const QString &date, const QString &time, const QLocale &locale,
                                 const QDate &today)
{
    const QDate d = parseDate(date.trimmed(), locale, today);
    const QTime t = parseTime(time, locale);
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

check_log_result check_log_test(const QString &file_name, int max_minutes, const QDateTime &now,
                                const QLocale &locale)
{
    if (!QFileInfo::exists(file_name))
        return check_log_result::missing;
    QFile f(file_name);
    if (!f.open(QIODevice::ReadOnly))
        return check_log_result::unreadable;
    // A first line longer than this is no entry of ours.
    const QString text = decodeTextFile(f.read(64 * 1024));
    // Only the first line counts; the carriage return of a CRLF line end is dropped.
    QString line = text.section(u'\n', 0, 0);
    if (line.endsWith(u'\r'))
        line.chop(1);

    // serial;time;date - a missing ';' leaves the first part empty.
    const qsizetype first = line.indexOf(u';');
    // "A1;14:05;03.04.24" gives the time "14:05" and the date "03.04.24"; a line without any ';'
    // is all date, with an empty time.
    const QString rest = first < 0 ? line : line.mid(first + 1);
    const qsizetype second = rest.indexOf(u';');
    const QString timeField = second < 0 ? QString() : rest.left(second);
    const QString dateField = second < 0 ? rest : rest.mid(second + 1);

    const QDateTime stamp = parse_locale_date_time(dateField, timeField, locale, now.date());
    if (!stamp.isValid())
        return check_log_result::unreadable;
    const qint64 limit = qint64(max_minutes) * 60;
    // The difference is absolute, so with a limit of 10 minutes a stamp 601 seconds ahead fails,
    // while one exactly 600 seconds away passes.
    return qAbs(now.secsTo(stamp)) > limit ? check_log_result::too_old : check_log_result::passed;
}
