#include "link/kept_log_lines.h"

#include "common/str_convert.h"
#include "common/whole_file.h"
#include "link/daily_result_log.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace daily_result_log {

namespace {

const QByteArray kHeader = "# spindora_QX: daily result log lines still to be written (log TAB line)";
// Followed by how many of the first lines are being written to their log.
const QByteArray kWriting = "# being written now: ";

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

// A free name beside path for a kept file that is put aside.
QString aside_name(const QString &path)
{
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable.%1").arg(n);
    return aside;
}

} // namespace

QString kept_file_path(const QString &settings_file)
{
    QString base = settings_file;
    if (base.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("_waiting_results.txt");
}

QByteArray kept_text(const std::deque<waiting_line> &lines, qsizetype count, qsizetype writing)
{
    QByteArray out = kHeader + '\n';
    if (writing > 0)
        out += kWriting + QByteArray::number(writing) + '\n';
    for (qsizetype i = 0; i < count && i < qsizetype(lines.size()); ++i)
        out +=
            escaped(QFile::encodeName(lines[size_t(i)].path)) + '\t' + escaped(lines[size_t(i)].line) + '\n';
    return out;
}

bool keep_lines(const QString &path, const std::deque<waiting_line> &lines, qsizetype count, QString *error,
                qsizetype writing)
{
    if (count <= 0) {
        if (QFile::remove(path) || !QFileInfo::exists(path))
            return true;
        if (error)
            *error = QStringLiteral("Unable to remove %1").arg(path);
        return false;
    }
    return writeWholeFile(path, kept_text(lines, count, writing), error);
}

kept_read read_kept_lines(const QString &path)
{
    kept_read out;
    QFile f(path);
    if (!f.exists())
        return out;
    const QByteArray all = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const bool read = f.error() == QFileDevice::NoError;
    f.close();
    const QList<QByteArray> rows = all.split('\n');
    if (!read || rows[0] != kHeader) {
        // Not readable, or not written by this program: moved aside as it is,
        // so that no later close writes over it.
        const QString aside = aside_name(path);
        QFile::rename(path, aside);
        out.error =
            QStringLiteral("%1 could not be read as waiting results; it was moved to %2").arg(path, aside);
        return out;
    }
    qsizetype first = 1;
    if (rows.size() > 1 && rows[1].startsWith(kWriting)) {
        out.writing = std::max(0, rows[1].mid(kWriting.size()).toInt());
        first = 2;
    }
    int skipped = 0;
    for (qsizetype i = first; i < rows.size(); ++i) {
        const QByteArray &row = rows[i];
        if (row.isEmpty())
            continue;
        const qsizetype tab = row.indexOf('\t');
        QByteArray line = tab > 0 ? unescaped(QByteArrayView(row).sliced(tab + 1)) : QByteArray();
        // Every line the log takes ends with CR LF; one that does not was cut
        // short, and written it would run into the next result's line.
        if (tab <= 0 || !line.endsWith("\r\n")) {
            ++skipped;
            continue;
        }
        out.lines.push_back({QFile::decodeName(unescaped(QByteArrayView(row).first(tab))), std::move(line)});
    }
    if (skipped > 0) {
        // What was skipped stays readable beside it; the lines that were
        // read go on as any kept line, and only they can be being written.
        const QString aside = aside_name(path);
        QFile::copy(path, aside);
        out.writing = 0;
        const QString entries =
            skipped == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(skipped);
        out.error =
            QStringLiteral("%1: %2 could not be read; the file was copied to %3").arg(path, entries, aside);
    }
    out.writing = std::min(out.writing, qsizetype(out.lines.size()));
    return out;
}

} // namespace daily_result_log
