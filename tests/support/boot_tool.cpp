/*
 * Writes an executable sh script that counts its runs in a file, appends each run's start time in
 * milliseconds, working folder and arguments to a log, and exits with the code listed for that run
 * number. With a devices file set, a successful run whose first argument is "-a" empties that file
 * and restores saved lines in the background after a delay. runs and run_times read the log back,
 * splitting each line at its first '|'.
 */
#include "support/boot_tool.h"

#include <QFile>

namespace {

QByteArray quoted(const QString &text)
{
    // Single-quotes text for sh, turning each embedded quote into '\'' so a'b becomes 'a'\''b'.
    QByteArray q = text.toLocal8Bit();
    q.replace('\'', "'\\''");
    return '\'' + q + '\'';
}

} // namespace

bool BootTool::write() const
{
    QByteArray codes;
    // Case arms are numbered from 1 to match the run counter: {3, 0} gives "1) code=3;; 2)
    // code=0;; ".
    for (int i = 0; i < exit_codes.size(); ++i)
        codes += QByteArray::number(i + 1) + ") code=" + QByteArray::number(exit_codes[i]) + ";; ";

    QByteArray script = "#!/bin/sh\n"
                        "count=" +
                        quoted(folder + "/sq_boot.count") +
                        "\n"
                        "n=$(( $(cat \"$count\" 2>/dev/null || echo 0) + 1 ))\n"
                        "echo $n > \"$count\"\n"
                        "echo \"$(date +%s%3N)|$PWD|$*\" >> " +
                        quoted(log()) +
                        "\n"
                        "code=0\n"
                        "case $n in " +
                        codes + "*) ;; esac\n";
    if (!devices.isEmpty()) {
        const QString backFile = folder + "/sq_boot.back";
        QFile held(devices);
        // A null back saves what the devices file holds now; if it cannot be opened, nothing is
        // saved and the restore writes it empty.
        const QByteArray lines = back.isNull() && held.open(QIODevice::ReadOnly) ? held.readAll() : back;
        QFile b(backFile);
        if (!b.open(QIODevice::WriteOnly) || b.write(lines) != lines.size())
            return false;
        // away_ms 300 becomes "sleep 0.3"; the background restore's output goes to /dev/null.
        script += "if [ $code -eq 0 ] && [ \"$1\" = \"-a\" ]; then\n"
                  "  : > " +
                  quoted(devices) +
                  "\n"
                  "  ( sleep " +
                  QByteArray::number(away_ms / 1000.0) + "; cat " + quoted(backFile) + " > " +
                  quoted(devices) +
                  " ) >/dev/null 2>&1 &\n"
                  "fi\n";
    }
    script += "exit $code\n";

    QFile f(path());
    if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size())
        return false;
    f.close();
    // Removing the counter and log restarts numbering at run 1 with an empty log.
    QFile::remove(folder + "/sq_boot.count");
    QFile::remove(log());
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

namespace {

QList<QByteArray> logLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    // Drops the empty piece left after the final newline.
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

QList<QByteArray> BootTool::runs() const
{
    QList<QByteArray> out;
    for (const QByteArray &line : logLines(log()))
        out << line.mid(line.indexOf('|') + 1);
    return out;
}

QList<qint64> BootTool::run_times() const
{
    QList<qint64> out;
    for (const QByteArray &line : logLines(log()))
        out << line.left(line.indexOf('|')).toLongLong();
    return out;
}
