/*
 * Writes a damage summary as English lines and reads such lines back; read_damage_lines parses the
 * form that damage_lines gives.
 */
#include "common/log_damage.h"

#include <QRegularExpression>

namespace {

// "<count> <what>, first at line <first>"; empty when none was.
QString kind_text(const log_damage::kind &k, const QString &one, const QString &many)
{
    if (k.count == 0)
        return {};
    return (k.count == 1 ? one : many.arg(k.count)) + QStringLiteral(", first at line %1").arg(k.first);
}

} // namespace

QString left_out_text(const log_damage::kind &k)
{
    return kind_text(k, QStringLiteral("1 line left out"), QStringLiteral("%1 lines left out"));
}

QString unreadable_text(const log_damage::kind &k)
{
    return kind_text(k, QStringLiteral("1 row with unreadable values"),
                     QStringLiteral("%1 rows with unreadable values"));
}

QStringList damage_texts(const log_damage &d)
{
    QStringList texts;
    for (const QString &t : {left_out_text(d.left_out), unreadable_text(d.unreadable)})
        if (!t.isEmpty())
            texts << t;
    return texts;
}

QStringList damage_lines(const QString &log, const log_damage &d)
{
    QStringList lines = damage_texts(d);
    for (QString &line : lines)
        line.prepend(log + QStringLiteral(": "));
    return lines;
}

log_damage read_damage_lines(const QString &text)
{
    // The log's name may hold ": " itself, so the line is matched from its end.
    static const QRegularExpression form(
        QStringLiteral("^.*: (\\d+) (lines? left out|rows? with unreadable values), first at line (\\d+)$"));
    log_damage d;
    // Lines are trimmed, so a trailing carriage return still matches; a later line of the same
    // kind replaces an earlier one.
    for (const QString &line : text.split(u'\n')) {
        const QRegularExpressionMatch m = form.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        // The ending names the kind, in singular or plural.
        log_damage::kind &k = m.captured(2).endsWith(QLatin1String("left out")) ? d.left_out : d.unreadable;
        bool count_read = false, first_read = false;
        const qint64 count = m.captured(1).toLongLong(&count_read);
        const qint64 first = m.captured(3).toLongLong(&first_read);
        // A count or line number that does not parse, or is 0, leaves that kind as it was.
        if (count_read && first_read && count > 0 && first > 0)
            k = {count, first};
    }
    return d;
}
