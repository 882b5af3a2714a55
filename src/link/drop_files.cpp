#include "link/drop_files.h"

#include "common/file_name_part.h"
#include "common/scope_guard.h"
#include "common/str_convert.h"
#include "common/whole_file.h"
#include "common/win1252.h"
#include "platform/paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above any real drop file (a scanned code, a number, a few parameter
// lines), far below what would hold up the tick.
constexpr qint64 kMaxDropFileSize = 64 * 1024;

struct DropFile {
    enum { absent, skipped, unreadable, read } state = absent;
    QByteArray bytes;
    QString why; // skipped: for the protocol monitor
};

DropFile skipped(bool regular)
{
    return {DropFile::skipped,
            {},
            regular ? QStringLiteral("larger than %1 bytes").arg(kMaxDropFileSize)
                    : QStringLiteral("not a regular file")};
}

bool usable(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_size <= kMaxDropFileSize;
}

// A drop file's bytes. Anyone can put anything under these names: a named
// pipe, a device, a folder, a link to one of them, a huge file. Only a
// regular file of a sane size is read, and the open never waits (a pipe
// without a writer would hold the tick until someone wrote into it). What
// is skipped counts as absent.
DropFile readDropFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // A look before the open, so that a device is never even opened.
    if (::stat(native.constData(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? DropFile::absent : DropFile::unreadable, {}, {}};
    if (!usable(st))
        return skipped(S_ISREG(st.st_mode));
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {errno == ENOENT ? DropFile::absent : DropFile::unreadable, {}, {}};
    const ScopeGuard closeFd([fd] { ::close(fd); });
    // What was opened may have been put there after the look.
    if (::fstat(fd, &st) != 0)
        return {DropFile::unreadable, {}, {}};
    if (!usable(st))
        return skipped(S_ISREG(st.st_mode));
    DropFile out{DropFile::read, {}, {}};
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {DropFile::unreadable, {}, {}};
        if (n == 0)
            return out;
        out.bytes.append(chunk, n);
        if (out.bytes.size() > kMaxDropFileSize) // it grew since the look
            return skipped(true);
    }
}

QString firstLine(const QByteArray &all)
{
    qsizetype end = all.indexOf('\n');
    const qsizetype cr = all.indexOf('\r');
    if (cr >= 0 && (end < 0 || cr < end))
        end = cr;
    return fromWin1252(end < 0 ? all : all.left(end));
}

// Reads a drop file and tells the protocol monitor once about one that is
// skipped, until it is usable or gone again.
DropFile take(const QString &folder, const char *name, DropFileIo &io)
{
    const QLatin1String file(name);
    DropFile f = readDropFile(paths::inFolder(folder, file));
    if (f.state != DropFile::skipped) {
        if (!io.skipped_told.isEmpty()) // at rest it is: no name made for nothing
            io.skipped_told.remove(file);
    } else if (!io.skipped_told.contains(file)) {
        io.skipped_told.insert(file);
        io.notes << file + QStringLiteral(" skipped: ") + f.why;
    }
    return f;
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
    // A folder that cannot be found holds no drop file: the look for the
    // scan file and the input file finds neither, and nothing else happens.
    if (folder.isEmpty())
        return;

    // The scan file is handed over like a scanned line and removed; one
    // that cannot be read stays for the next exchange.
    const DropFile scan = take(folder, "sp_scan.str", io);
    if (scan.state == DropFile::read) {
        QFile::remove(paths::inFolder(folder, QStringLiteral("sp_scan.str")));
        if (scanned)
            scanned(firstLine(scan.bytes));
    }

    const DropFile din = take(folder, "sp_din_trig.str", io);
    if (din.state == DropFile::absent || din.state == DropFile::skipped)
        return;
    if (din.state == DropFile::read)
        io.digital_in_changed =
            (io.digital_in_changed & ~0xFF) | (dropFileNumber(firstLine(din.bytes)) & 0xFF);

    // Rewritten at every exchange while the input file stands: not waited
    // for on the disk, which would hold the tick up.
    writeWholeFile(paths::inFolder(folder, QStringLiteral("sp_dout_trig.str")),
                   "0x" + QByteArray::number(uint(io.digital_out), 16).toUpper().rightJustified(4, '0') +
                       "\r\n",
                   nullptr, WholeFileSync::taken);

    // Its lines change no parameter.
    if (take(folder, "sp_param.spa", io).state == DropFile::read) {
        QFile::remove(paths::inFolder(folder, QStringLiteral("sp_param.spa")));
        io.refresh_required = true;
    }
}

QString autoCurveName(const QString &folder, const QString &serial, const QDateTime &now)
{
    return paths::inFolder(folder, safeFileNamePart(serial.trimmed()) + u'_' +
                                       now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
                                       QStringLiteral(".spg"));
}

QString sequenceCurveName(const QString &folder, const QString &first_id, const QString &screwdriver_serial,
                          int seq_step, const QDateTime &step_time)
{
    return paths::inFolder(folder, safeFileNamePart(first_id) + u'_' + safeFileNamePart(screwdriver_serial) +
                                       QStringLiteral("_STEP") + QString::number(seq_step) + u'_' +
                                       step_time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
                                       QStringLiteral(".spg"));
}

AutoSaved auto_save_curve(AutoSaveFlags &flags, const AutoSaveContext &ctx, const CurveSaver &save)
{
    return auto_save_curve(
        flags, [&ctx] { return ctx; }, save);
}

AutoSaved auto_save_curve(AutoSaveFlags &flags, const std::function<AutoSaveContext()> &context,
                          const CurveSaver &save)
{
    if (!flags.save_graph_required) {
        flags.seq_graph_saved = true;
        return {};
    }
    const AutoSaveContext ctx = context();
    QString name;
    if (!ctx.seq_started) {
        name = autoCurveName(ctx.auto_save_graph_path, ctx.serial, ctx.now);
    } else {
        if (!ctx.seq_result_received)
            return {};
        name = sequenceCurveName(ctx.auto_save_graph_path, ctx.first_id, ctx.screwdriver_serial, ctx.seq_step,
                                 ctx.step_time);
        // A step waits for its curve; one that cannot be written must not
        // hold the sequence.
        flags.seq_graph_saved = true;
    }
    flags.save_graph_required = false;
    // The notice names the folder the curve went to, also for an empty setting.
    AutoSaved out{true, paths::folderInUse(ctx.auto_save_graph_path), {}};
    if (!save(name, &out.error) && out.error.isEmpty())
        out.error = QStringLiteral("not written");
    flags.graph_on = true;
    return out;
}

bool datadrop_alarm_due(int err_count, bool graph_on, bool datadrop_shown)
{
    return err_count >= 10 && graph_on && !datadrop_shown;
}
