/*
 * Turns a user pattern into text for one moment by scanning it from left to right. run calls token
 * at each index; token appends the text of the letter run, quoted literal or marker found there
 * and returns where the next token begins. The constructor settles the 12-hour clock once for the
 * whole pattern. The one piece of state carried between tokens, lastWasHour, decides whether an
 * 'm' run means minutes or month.
 */
#include "common/date_time_format.h"

#include <QLocale>

namespace {

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Length of the run of letter c (either case) starting at i.
int runLength(const QString &p, int i, QChar c)
{
    int n = 0;
    // c must be passed in lower case, since only the pattern's characters are lowered.
    while (i + n < p.size() && p[i + n].toLower() == c)
        ++n;
    return n;
}

bool startsWithCi(const QString &p, int i, QLatin1StringView word)
{
    return QStringView(p).mid(i).startsWith(word, Qt::CaseInsensitive);
}

class Formatter {
public:
    Formatter(const QString &pattern, const QDateTime &when)
        : p(pattern), date(when.date()), time(when.time())
    {
        // A marker anywhere in the pattern switches every hour token to the 12-hour clock, even
        // hours written before it.
        twelve = pattern.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive) ||
                 pattern.contains(QLatin1StringView("a/p"), Qt::CaseInsensitive) ||
                 pattern.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);
    }

    QString run()
    {
        int i = 0;
        while (i < p.size())
            i = token(i);
        return out;
    }

private:
    int hour() const
    {
        if (!twelve)
            return time.hour();
        // Hour 0 shows as 12 and hour 13 as 1.
        const int h = time.hour() % 12;
        return h == 0 ? 12 : h;
    }

    // Writes the token at i; returns the index after it.
    int token(int i)
    {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        bool wasHour = false;
        int next = i + 1;
        // The literal runs to the next quote of the same kind; an unclosed quote takes the rest of
        // the pattern, and the quotes themselves are not written.
        if (c == u'"' || c == u'\'') {
            const int end = p.indexOf(c, i + 1);
            out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            next = end < 0 ? int(p.size()) : end + 1;
        } else if (startsWithCi(p, i, QLatin1StringView("am/pm"))) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            next = i + 5;
        } else if (startsWithCi(p, i, QLatin1StringView("a/p"))) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            next = i + 3;
        } else if (startsWithCi(p, i, QLatin1StringView("ampm"))) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            next = i + 4;
        } else if (lc == u'y') {
            const int n = runLength(p, i, u'y');
            // One or two y give the last two digits of the year; three or more give the year
            // padded to four.
            out += n <= 2 ? twoDigits(date.year() % 100)
                          : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            next = i + n;
        } else if (lc == u'm') {
            const int n = runLength(p, i, u'm');
            // Right after an hour run this gives minutes; otherwise the count picks number, two
            // digits, short name, or the long name for four or more.
            if (lastWasHour)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else
                out += n == 1   ? QString::number(date.month())
                       : n == 2 ? twoDigits(date.month())
                       : n == 3 ? QLocale::c().monthName(date.month(), QLocale::ShortFormat)
                                : QLocale::c().monthName(date.month(), QLocale::LongFormat);
            next = i + n;
        } else if (lc == u'd') {
            const int n = runLength(p, i, u'd');
            const QLocale c_locale = QLocale::c();
            // Names come from the C locale, so they are English whatever the system language; five
            // d give the short date and six or more the long date.
            switch (n) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += twoDigits(date.day());
                break;
            case 3:
                out += c_locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                break;
            case 4:
                out += c_locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
                break;
            case 5:
                out += shortDate();
                break;
            default:
                out += longDate();
            }
            next = i + n;
        } else if (lc == u'h') {
            const int n = runLength(p, i, u'h');
            out += n == 1 ? QString::number(hour()) : twoDigits(hour());
            wasHour = true;
            next = i + n;
        } else if (lc == u'n') {
            const int n = runLength(p, i, u'n');
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            next = i + n;
        } else if (lc == u's') {
            const int n = runLength(p, i, u's');
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            next = i + n;
        } else if (lc == u'z') {
            const int n = runLength(p, i, u'z');
            // 5 ms gives "5" for z or zz and "005" for three or more.
            out += n <= 2 ? QString::number(time.msec())
                          : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            next = i + n;
        } else if (lc == u't') {
            const int n = runLength(p, i, u't');
            // Both forms follow the 12-hour setting but write no marker.
            out += n == 1 ? twoDigits(hour()) + u':' + twoDigits(time.minute()) : longTime();
            next = i + n;
        } else if (lc == u'c') {
            // Only this one character is used, so "cc" writes the date and time twice.
            out += shortDate() + u' ' + longTime();
        } else if (c == u'/') {
            out += u'-';
        } else {
            out += c;
        }
        // Only letters count as the token before an 'm': "hh:mm" and
        // "hh-mm" give minutes, "hh dd mm" the month.
        if (lc >= u'a' && lc <= u'z')
            lastWasHour = wasHour;
        return next;
    }

    QString shortDate() const { return date.toString(QStringLiteral("yyyy-MM-dd")); }
    QString longDate() const
    {
        const QLocale c = QLocale::c();
        return c.dayName(date.dayOfWeek()) + QStringLiteral(", ") + c.monthName(date.month()) + u' ' +
               QString::number(date.day()) + QStringLiteral(", ") + QString::number(date.year());
    }
    QString longTime() const
    {
        return twoDigits(hour()) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second());
    }

    // Held by reference; the Formatter lives only inside format_date_time's single expression,
    // while the pattern is still there.
    const QString &p;
    QDate date;
    QTime time;
    bool twelve = false;
    bool lastWasHour = false;
    QString out;
};

} // namespace

QString format_date_time(const QString &pattern, const QDateTime &when)
{
    return Formatter(pattern, when).run();
}
