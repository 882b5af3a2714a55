#include "link/drop_files.h"

#include "common/file_name_part.h"
#include "common/str_convert.h"
#include "common/whole_file.h"
#include "common/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// First line of a file; false when it cannot be read.
bool readFirstLine(const QString &path, QString &line)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    qsizetype end = all.indexOf('\n');
    const qsizetype cr = all.indexOf('\r');
    if (cr >= 0 && (end < 0 || cr < end))
        end = cr;
    line = fromWin1252(end < 0 ? all : all.left(end));
    return true;
}

} // namespace

int dropFileNumber(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == u'-' || line[i] == u'+')) {
        negative = line[i] == u'-';
        ++i;
    }
    uint32_t v = 0;
    const QStringView rest = QStringView(line).mid(i);
    if (rest.startsWith(u'$') || rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        i += rest.startsWith(u'$') ? 1 : 2;
        for (; i < line.size() && hexDigit(line[i]) >= 0; ++i)
            v = (v << 4) | uint32_t(hexDigit(line[i]));
    } else {
        for (; i < line.size() && line[i] >= u'0' && line[i] <= u'9'; ++i)
            v = v * 10 + uint32_t(line[i].unicode() - '0');
    }
    // Negated as the 32-bit pattern it is, so "-2147483648" is a number too.
    return int(negative ? 0u - v : v);
}

void exchange_drop_files(const QString &folder, DropFileIo &io,
                         const std::function<void(const QString &)> &scanned)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);

    // The scan file is handed over like a scanned line and removed; one
    // that cannot be read stays for the next exchange.
    const QString scanPath = dir.filePath(QStringLiteral("sp_scan.str"));
    if (QFileInfo::exists(scanPath)) {
        QString line;
        if (readFirstLine(scanPath, line)) {
            QFile::remove(scanPath);
            if (scanned)
                scanned(line);
        }
    }

    const QString dinPath = dir.filePath(QStringLiteral("sp_din_trig.str"));
    if (!QFileInfo::exists(dinPath))
        return;
    QString line;
    if (readFirstLine(dinPath, line))
        io.digital_in_changed = (io.digital_in_changed & ~0xFF) | (dropFileNumber(line) & 0xFF);

    writeWholeFile(dir.filePath(QStringLiteral("sp_dout_trig.str")),
                   "0x" + QByteArray::number(uint(io.digital_out), 16).toUpper().rightJustified(4, '0') +
                       "\r\n");

    const QString paramPath = dir.filePath(QStringLiteral("sp_param.spa"));
    if (QFileInfo::exists(paramPath)) {
        QFile f(paramPath);
        if (f.open(QIODevice::ReadOnly)) {
            f.readAll(); // its lines change no parameter
            f.close();
            QFile::remove(paramPath);
            io.refresh_required = true;
        }
    }
}

QString autoCurveName(const QString &folder, const QString &serial, const QDateTime &now)
{
    return folder + u'/' + safeFileNamePart(serial.trimmed()) + u'_' +
           now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".spg");
}

QString sequenceCurveName(const QString &folder, const QString &first_id, const QString &screwdriver_serial,
                          int seq_step, const QDateTime &step_time)
{
    QString base = folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + safeFileNamePart(first_id) + u'_' + safeFileNamePart(screwdriver_serial) +
           QStringLiteral("_STEP") + QString::number(seq_step) + u'_' +
           step_time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".spg");
}

void auto_save_curve(AutoSaveFlags &flags, const AutoSaveContext &ctx,
                     const std::function<bool(const QString &)> &save)
{
    if (!flags.save_graph_required) {
        flags.seq_graph_saved = true;
        return;
    }
    if (!ctx.seq_started) {
        flags.save_graph_required = false;
        save(autoCurveName(ctx.auto_save_graph_path, ctx.serial, ctx.now));
        flags.graph_on = true;
        return;
    }
    if (!ctx.seq_result_received)
        return;
    flags.save_graph_required = false;
    save(sequenceCurveName(ctx.auto_save_graph_path, ctx.first_id, ctx.screwdriver_serial, ctx.seq_step,
                           ctx.step_time));
    flags.seq_graph_saved = true;
    flags.graph_on = true;
}

bool datadrop_alarm_due(int err_count, bool graph_on, bool datadrop_shown)
{
    return err_count >= 10 && graph_on && !datadrop_shown;
}
