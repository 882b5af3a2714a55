#include "link/kept_log_lines.h"

#include "common/str_convert.h"
#include "common/whole_file.h"
#include "link/daily_result_log.h"

#include <QFile>
#include <QFileInfo>

namespace daily_result_log {

namespace {

const QByteArray kHeader = "# spindora_QX: daily result log lines still to be written (log TAB line)";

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

} // namespace

QString kept_file_path(const QString &settings_file)
{
    QString base = settings_file;
    if (base.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("_waiting_results.txt");
}

QByteArray kept_text(const std::deque<waiting_line> &lines, qsizetype count)
{
    QByteArray out = kHeader + '\n';
    for (qsizetype i = 0; i < count && i < qsizetype(lines.size()); ++i)
        out +=
            escaped(QFile::encodeName(lines[size_t(i)].path)) + '\t' + escaped(lines[size_t(i)].line) + '\n';
    return out;
}

bool keep_lines(const QString &path, const std::deque<waiting_line> &lines, qsizetype count, QString *error)
{
    if (count <= 0) {
        if (QFile::remove(path) || !QFileInfo::exists(path))
            return true;
        if (error)
            *error = QStringLiteral("Unable to remove %1").arg(path);
        return false;
    }
    return writeWholeFile(path, kept_text(lines, count), error);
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
        QString aside = path + QStringLiteral(".unreadable");
        for (int n = 1; QFileInfo::exists(aside); ++n)
            aside = path + QStringLiteral(".unreadable.%1").arg(n);
        QFile::rename(path, aside);
        out.error =
            QStringLiteral("%1 could not be read as waiting results; it was moved to %2").arg(path, aside);
        return out;
    }
    int skipped = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QByteArray &row = rows[i];
        if (row.isEmpty())
            continue;
        const qsizetype tab = row.indexOf('\t');
        if (tab <= 0) {
            ++skipped;
            continue;
        }
        out.lines.push_back({QFile::decodeName(unescaped(QByteArrayView(row).first(tab))),
                             unescaped(QByteArrayView(row).sliced(tab + 1))});
    }
    if (skipped > 0)
        out.error = QStringLiteral("%1: %2 entries could not be read").arg(path).arg(skipped);
    return out;
}

} // namespace daily_result_log
