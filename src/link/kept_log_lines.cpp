#include "link/kept_log_lines.h"

#include "common/str_convert.h"
#include "common/whole_file.h"
#include "common/win1252.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace daily_result_log {

namespace {

const QByteArray kHeader = "# spindora_QX: daily result log lines still to be written (log TAB line)";
const QByteArray kFiled = "# filed ";
const QByteArray kBeingWrittenAt = "# being written at ";
// A run of an earlier version's file, at the end of its log.
const QByteArray kBeingWritten = "# being written: ";
const QByteArray kWritten = "# written: ";
// Written by earlier versions right after the first line.
const QByteArray kBeingWrittenNow = "# being written now: ";

QByteArray escaped(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '%') {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray unescaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() ? hexDigit(QChar::fromLatin1(text[i + 1])) : -1;
        const int low = i + 2 < text.size() ? hexDigit(QChar::fromLatin1(text[i + 2])) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A log's name as the file holds it. A leading '?' or '#' is escaped too,
// so that an entry never reads as another kind of record.
QByteArray escaped_path(const QString &path)
{
    QByteArray out = escaped(QFile::encodeName(path));
    if (out.startsWith('?'))
        out.replace(0, 1, "%3F");
    else if (out.startsWith('#'))
        out.replace(0, 1, "%23");
    return out;
}

// A log's name read back; empty when it cannot be one (a NUL would cut it).
QString path_of(QByteArrayView text)
{
    const QByteArray bytes = unescaped(text);
    return bytes.isEmpty() || bytes.contains('\0') ? QString() : QFile::decodeName(bytes);
}

QByteArray numbers(const std::vector<qsizetype> &entries)
{
    std::vector<qsizetype> sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    QByteArray out;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        if (!out.isEmpty())
            out += ' ';
        out += QByteArray::number(sorted[i]);
        if (j > i)
            out += '-' + QByteArray::number(sorted[j]);
        i = j + 1;
    }
    return out;
}

bool number_of(QByteArrayView text, qint64 *n)
{
    bool ok = false;
    *n = text.toLongLong(&ok);
    return ok && *n >= 0;
}

// The entries a record names, those before it only; false when it is not
// such a list.
bool entries_of(QByteArrayView text, qsizetype known, std::vector<qsizetype> *out)
{
    for (const QByteArrayView item : QByteArray(text.toByteArray()).split(' ')) {
        if (item.isEmpty())
            continue;
        const qsizetype dash = item.indexOf('-');
        qint64 first = 0, last = 0;
        if (!number_of(dash < 0 ? item : item.first(dash), &first) ||
            !number_of(dash < 0 ? item : item.sliced(dash + 1), &last))
            return false;
        for (qint64 e = first; e <= std::min<qint64>(last, known - 1); ++e)
            out->push_back(qsizetype(e));
    }
    return true;
}

// A line's bytes as the log takes them: every line ends with CR LF; one that
// does not was cut short, and written it would run into the next line.
bool line_of(QByteArrayView text, QByteArray *line)
{
    *line = unescaped(text);
    return line->endsWith("\r\n");
}

// One entry line; false when it cannot be read.
bool entry_of(const QByteArray &row, waiting_line *w)
{
    if (row.startsWith('?')) {
        const QList<QByteArray> f = row.sliced(1).split('\t');
        if (f.size() != 4)
            return false;
        // An empty folder setting names the documents folder's log.
        w->folder = path_of(f[0]);
        w->day = QDate::fromString(QString::fromLatin1(f[1]), QStringLiteral("yyyy-MM-dd"));
        w->frame_serial = fromWin1252(unescaped(f[2]));
        return (!w->folder.isEmpty() || f[0].isEmpty()) && w->day.isValid() && line_of(f[3], &w->line);
    }
    const qsizetype tab = row.indexOf('\t');
    if (tab <= 0)
        return false;
    w->path = path_of(QByteArrayView(row).first(tab));
    return !w->path.isEmpty() && line_of(QByteArrayView(row).sliced(tab + 1), &w->line);
}

// An entry as it was read.
struct parsed {
    kept_line k;
    bool readable = true;
    bool written = false;
};

// What the records said beyond the entries.
struct records {
    qsizetype runs = 0;           // runs being written, numbered from 1
    qsizetype legacy_writing = 0; // earlier versions: the first entries were being written
};

// One record ("# ..."), applied to the entries before it; false when it is
// not one this version knows.
bool record_of(const QByteArray &row, bool second_line, std::vector<parsed> &entries, records &r)
{
    const QByteArrayView view(row);
    const qsizetype known = qsizetype(entries.size());
    const qsizetype colon = row.indexOf(": ");
    std::vector<qsizetype> named;
    qint64 n = 0;
    if (row.startsWith(kWritten)) {
        if (!entries_of(view.sliced(kWritten.size()), known, &named))
            return false;
        for (const qsizetype e : named)
            entries[size_t(e)].written = true;
        return true;
    }
    if (row.startsWith(kBeingWrittenAt) || row.startsWith(kBeingWritten)) {
        const bool at_end = row.startsWith(kBeingWritten);
        n = -1;
        if (colon < 0 ||
            (!at_end &&
             !number_of(view.sliced(kBeingWrittenAt.size(), colon - kBeingWrittenAt.size()), &n)) ||
            !entries_of(view.sliced(colon + 2), known, &named))
            return false;
        ++r.runs;
        for (const qsizetype e : named) {
            entries[size_t(e)].k.run = r.runs;
            entries[size_t(e)].k.at = n;
        }
        return true;
    }
    if (row.startsWith(kFiled)) {
        if (colon < 0 || !number_of(view.sliced(kFiled.size(), colon - kFiled.size()), &n) || n >= known)
            return false;
        const QString log = path_of(view.sliced(colon + 2));
        if (log.isEmpty())
            return false;
        entries[size_t(n)].k.line.path = log;
        return true;
    }
    if (second_line && row.startsWith(kBeingWrittenNow) &&
        number_of(view.sliced(kBeingWrittenNow.size()), &n)) {
        r.legacy_writing = qsizetype(std::min<qint64>(n, 1 << 30));
        return true;
    }
    return false;
}

// A free name beside path for a kept file that is put aside.
QString aside_name(const QString &path)
{
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".unreadable.%1").arg(n);
    return aside;
}

QString moved_aside(const QString &path, const QString &why)
{
    QString aside;
    if (!put_aside(path, &aside))
        return QStringLiteral("%1 %2; it could not be moved aside").arg(path, why);
    return QStringLiteral("%1 %2; it was moved to %3").arg(path, why, aside);
}

// The whole file, when it is a regular one that can be read; a pipe at its
// name must not hold up the start.
enum class file_kind { none, regular, other, unreadable };
file_kind read_whole(const QString &path, QByteArray *all)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? file_kind::none : file_kind::unreadable;
    if (!S_ISREG(st.st_mode))
        return file_kind::other;
    return readWholeFile(path, all) ? file_kind::regular : file_kind::unreadable;
}

// An earlier version named the log of an empty folder setting in "/".
QString in_documents_when_in_root(const QString &path)
{
    const QFileInfo info(path);
    if (info.path() != u"/" || info.fileName().isEmpty())
        return path;
    return paths::inFolder(paths::documentsFolder(), info.fileName());
}

} // namespace

bool put_aside(const QString &path, QString *aside)
{
    *aside = aside_name(path);
    // QFile::rename would copy what it cannot rename; only the name moves.
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(*aside).constData()) == 0;
}

QString kept_file_path(const QString &settings_file)
{
    QString base = settings_file;
    if (base.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("_waiting_results.txt");
}

QByteArray kept_header()
{
    return kHeader + '\n';
}

QByteArray kept_entry(const waiting_line &w)
{
    if (w.path.isEmpty())
        return '?' + escaped(QFile::encodeName(w.folder)) + '\t' + w.day.toString(Qt::ISODate).toLatin1() +
               '\t' + escaped(toWin1252(w.frame_serial)) + '\t' + escaped(w.line) + '\n';
    return escaped_path(w.path) + '\t' + escaped(w.line) + '\n';
}

QByteArray kept_filed(qsizetype entry, const QString &log)
{
    return kFiled + QByteArray::number(entry) + ": " + escaped(QFile::encodeName(log)) + '\n';
}

QByteArray kept_being_written(const std::vector<qsizetype> &entries, qint64 at)
{
    if (at < 0)
        return kBeingWritten + numbers(entries) + '\n';
    return kBeingWrittenAt + QByteArray::number(at) + ": " + numbers(entries) + '\n';
}

QByteArray kept_written(const std::vector<qsizetype> &entries)
{
    return kWritten + numbers(entries) + '\n';
}

QByteArray kept_text(const std::vector<kept_line> &lines)
{
    QByteArray out = kept_header();
    // Runs still being written, by their number: their entries and offset.
    std::map<qsizetype, std::pair<std::vector<qsizetype>, qint64>> runs;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += kept_entry(lines[i].line);
        if (lines[i].run >= 0) {
            runs[lines[i].run].first.push_back(qsizetype(i));
            runs[lines[i].run].second = lines[i].at;
        }
    }
    for (const auto &[run, entries_at] : runs)
        out += kept_being_written(entries_at.first, entries_at.second);
    return out;
}

kept_read read_kept_lines(const QString &path)
{
    kept_read out;
    QByteArray all;
    switch (read_whole(path, &all)) {
    case file_kind::none:
        return out;
    case file_kind::other:
        out.error = moved_aside(path, QStringLiteral("is not a file of waiting results"));
        return out;
    case file_kind::unreadable:
        out.error = moved_aside(path, QStringLiteral("could not be read as waiting results"));
        return out;
    case file_kind::regular:
        break;
    }
    // Made, but its first record did not fit (the disk was full): nothing
    // waits in it.
    if (all.isEmpty())
        return out;
    const QList<QByteArray> rows = all.split('\n');
    if (rows[0] != kHeader) {
        // Not written by this program: moved aside as it is, so that nothing
        // later writes over it.
        out.error = moved_aside(path, QStringLiteral("could not be read as waiting results"));
        return out;
    }
    std::vector<parsed> entries;
    records r;
    int skipped = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QByteArray &row = rows[i];
        if (row.isEmpty())
            continue;
        if (row.startsWith("# ")) {
            skipped += record_of(row, i == 1, entries, r) ? 0 : 1;
            continue;
        }
        parsed p;
        p.k.entry = qsizetype(entries.size());
        p.readable = entry_of(row, &p.k.line);
        skipped += p.readable ? 0 : 1;
        entries.push_back(std::move(p));
    }
    // Earlier versions: the first entries, at the end of their log.
    for (qsizetype e = 0; e < std::min(r.legacy_writing, qsizetype(entries.size())); ++e)
        entries[size_t(e)].k.run = 0, entries[size_t(e)].k.at = -1;

    std::map<qsizetype, QString> run_log; // a run went to one log; edited otherwise, it counts for nothing
    for (parsed &p : entries) {
        p.k.line.path = in_documents_when_in_root(p.k.line.path);
        if (p.k.run < 0 || !p.readable || p.written)
            continue;
        const auto [it, first] = run_log.emplace(p.k.run, p.k.line.path);
        if (!first && it->second != p.k.line.path)
            it->second.clear();
    }
    for (parsed &p : entries) {
        if (!p.readable || p.written)
            continue;
        if (p.k.run >= 0 && (p.k.line.path.isEmpty() || run_log[p.k.run] != p.k.line.path))
            p.k.run = -1, p.k.at = -1;
        out.lines.push_back(std::move(p.k));
    }
    out.entries = qsizetype(entries.size());
    out.size = all.size();
    if (skipped > 0) {
        // What was skipped stays readable beside it; the lines that were
        // read go on as any kept line.
        const QString aside = aside_name(path);
        QFile::copy(path, aside);
        const QString what =
            skipped == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(skipped);
        out.error =
            QStringLiteral("%1: %2 could not be read; the file was copied to %3").arg(path, what, aside);
    }
    return out;
}

} // namespace daily_result_log
