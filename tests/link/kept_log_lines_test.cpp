// Daily-log lines that wait: kept in a file the moment they start to wait,
// their order per log (a blocked log holds back only its own lines), the
// file's form and what a start makes of an odd one, the end of the program
// between writing a run and the file saying so (no line twice, none lost),
// lines whose result came before the serial answer, and a kept file taken
// away while lines wait.
#include "link/kept_log_lines.h"
#include "link/log_backlog.h"
#include "link/result_formats.h"
#include "platform/paths.h"

#include "support/file_bytes.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using daily_result_log::backlog;
using daily_result_log::kept_line;
using daily_result_log::read_kept_lines;
using daily_result_log::waiting_line;

namespace {

QByteArray line(const char *text)
{
    return QByteArray(text) + "\r\n";
}

waiting_line for_log(const QString &path, const char *text)
{
    waiting_line w;
    w.path = path;
    w.line = line(text);
    return w;
}

// A line whose result came before the sensor's serial number.
waiting_line unnamed(const QString &folder, const char *frame_serial, const char *text)
{
    waiting_line w;
    w.line = line(text);
    w.folder = folder;
    w.day = QDate(2026, 12, 13);
    w.frame_serial = QLatin1String(frame_serial);
    return w;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A kept file as a run of the program leaves it.
void keep(const QString &path, const std::vector<waiting_line> &lines, qint64 being_written_at = -2)
{
    std::vector<kept_line> kept;
    for (const waiting_line &w : lines)
        kept.push_back({w, 0, being_written_at >= -1 ? 1 : -1, being_written_at});
    put(path, daily_result_log::kept_text(kept));
}

// What the kept file says still waits: "log|line" each.
QStringList waiting_in(const QString &kept)
{
    QStringList out;
    for (const kept_line &k : read_kept_lines(kept).lines)
        out << (k.line.path.isEmpty() ? "?" + k.line.folder : k.line.path) + "|" +
                   QString::fromLatin1(k.line.line.trimmed());
    return out;
}

// A folder that cannot be made while a file stands in its place.
void block(const QString &folder)
{
    put(folder, QByteArray());
}

// A line for a log that cannot be written, after the kept file was read:
// it waits, and the kept file holds it.
void expectNewLineKeptIn(const QString &kept, const daily_result_log::kept_read &read, const QString &logs)
{
    block(logs);
    backlog log;
    log.keep_in(kept, read);
    EXPECT_FALSE(log.append(logs + "/log.txt", line("1")).written);
    EXPECT_EQ(waiting_in(kept), QStringList{logs + "/log.txt|1"});
}

// The lines of a log, without their CR LF.
QList<QByteArray> lines_of(const QString &path)
{
    QList<QByteArray> out = readFileBytes(path).split('\n');
    out.removeAll(QByteArray());
    for (QByteArray &l : out)
        l = l.trimmed();
    return out;
}

// Lines 1 and 2 wait for log_path, whose folder logs cannot be written,
// and the kept file holds both.
bool two_lines_wait(backlog &log, const QString &logs, const QString &log_path, const QString &kept)
{
    block(logs);
    log.keep_in(kept, read_kept_lines(kept));
    log.append(log_path, line("1"));
    log.append(log_path, line("2"));
    return waiting_in(kept).size() == 2;
}

} // namespace

TEST(KeptLogLines, FileNamedAfterTheSettingsFileKeepsEveryByte)
{
    EXPECT_EQ(daily_result_log::kept_file_path("/c/spindora_QXline2.ini"),
              "/c/spindora_QXline2_waiting_results.txt");
    EXPECT_EQ(daily_result_log::kept_file_path("/c/spindora_QX.ini"), "/c/spindora_QX_waiting_results.txt");

    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.txt");
    std::vector<waiting_line> lines = {
        for_log(QStringLiteral("/logs/ä ö/SN 1_2024-05-01.txt"), ""),
        for_log(QStringLiteral("/logs/%41\tx.txt"), ""),
        for_log(QStringLiteral("#not a record"), ""),
        unnamed(QStringLiteral("/logs/?x"), "SN\t\xE9", "unnamed"),
        unnamed(QString(), "SN", "folder setting empty"),
    };
    lines[0].line = QByteArray("2024-05-01  10:00:00;Z\xE9RO 50% \t\x7F;") + "\r\n";
    lines[1].line = QByteArray("\x01%\x1F\x80\xFF;\r\n\0\r\n", 11);
    keep(kept, lines);
    const QByteArray text = readFileBytes(kept);
    EXPECT_EQ(text.count('\n'), 6) << text.constData(); // a first line, then one per entry
    EXPECT_TRUE(text.contains("50%25 %09%7F;%0D%0A\n"));
    const auto read = read_kept_lines(kept);
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(read.lines[i].line.path, lines[i].path);
        EXPECT_EQ(read.lines[i].line.line, lines[i].line);
        EXPECT_EQ(read.lines[i].line.folder, lines[i].folder);
        EXPECT_EQ(read.lines[i].line.day, lines[i].day);
        EXPECT_EQ(read.lines[i].line.frame_serial, lines[i].frame_serial);
        EXPECT_EQ(read.lines[i].entry, qsizetype(i));
    }
}

// A full disk leaves the kept file made but empty (its first record did not
// fit): nothing waits in it, and that is no cause for a warning or a file
// put aside; lines that wait later are kept in it.
TEST(KeptLogLines, EmptyFileLeftByAFullDiskHoldsNothing)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.txt"), logs = dir.filePath("logs");
    put(kept, QByteArray());
    const auto read = read_kept_lines(kept);
    EXPECT_TRUE(read.lines.empty());
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(kept + ".unreadable"));

    expectNewLineKeptIn(kept, read, logs);
}

// Whatever stands at the kept file's name that is not a kept file of ours
// is moved aside (never read or written over later), and the start goes on
// at once: a pipe does not hold it up.
TEST(KeptLogLines, OddFileAtItsNameIsMovedAsideAtOnce)
{
    enum class Kind { Foreign, Pipe, Folder };
    for (const Kind kind : {Kind::Foreign, Kind::Pipe, Kind::Folder}) {
        SCOPED_TRACE(int(kind));
        QTemporaryDir dir;
        const QString kept = dir.filePath("kept.txt");
        if (kind == Kind::Foreign)
            put(kept, "something else\n/a\tb\n");
        else if (kind == Kind::Pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(kept).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(kept));
        const auto read = read_kept_lines(kept);
        EXPECT_TRUE(read.lines.empty());
        EXPECT_TRUE(read.error.contains(kept + ".unreadable")) << read.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(kept));
        EXPECT_TRUE(QFileInfo::exists(kept + ".unreadable"));
        if (kind == Kind::Foreign) {
            EXPECT_EQ(readFileBytes(kept + ".unreadable"), "something else\n/a\tb\n");
        }

        // Lines that wait later are kept in a new file of that name.
        expectNewLineKeptIn(kept, read, dir.filePath("logs"));
    }
}

// A kept entry edited to name a pipe or a device as its log: nothing is
// written there and nothing waits on it (a pipe without a reader would hold
// the start up for good); the line waits, and the other logs go on.
TEST(KeptLogLines, LogThatIsNoRegularFileIsNeverWritten)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.txt"), kept = dir.filePath("kept.txt"),
                  other = dir.filePath("logs/log.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const bool reader : {true, false}) {
        SCOPED_TRACE(reader ? "someone reads the pipe" : "nobody reads the pipe");
        const int fd = reader ? ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK) : -1;
        keep(kept, {for_log(pipe, "1"), for_log(other, "2")});
        backlog log;
        log.keep_in(kept, read_kept_lines(kept));
        const auto out = log.retry();
        if (fd >= 0) {
            char got[8];
            EXPECT_LE(::read(fd, got, sizeof got), 0);
            ::close(fd);
        }
        ASSERT_EQ(out.error_path, pipe);
        EXPECT_EQ(lines_of(other), QList<QByteArray>({"2"}));
        EXPECT_EQ(waiting_in(kept), QStringList{pipe + "|1"});
        QFile::remove(other);
    }
}

// A line that cannot be written is in the kept file before anything else
// happens; a program that then ends without closing (killed, crashed) leaves
// it there, and the next start writes it, once. A kept file that someone
// took away meanwhile is written whole again.
TEST(KeptLogLines, LineIsKeptTheMomentItWaitsAndOutlivesTheProgram)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a/log.txt"), b = dir.filePath("b/log.txt"),
                  kept = dir.filePath("kept.txt");
    block(dir.filePath("b"));
    {
        backlog log;
        log.keep_in(kept, read_kept_lines(kept));
        EXPECT_TRUE(log.append(a, line("1")).written);
        EXPECT_FALSE(QFile::exists(kept)); // nothing waits, nothing kept

        const auto out = log.append(b, line("2"));
        EXPECT_FALSE(out.written);
        EXPECT_EQ(out.error_path, b);
        EXPECT_FALSE(out.error.isEmpty());
        EXPECT_TRUE(out.kept_error.isEmpty());
        EXPECT_EQ(waiting_in(kept), QStringList{b + "|2"});

        ASSERT_TRUE(QFile::remove(kept));
        EXPECT_FALSE(log.append(b, line("3")).written);
        EXPECT_EQ(waiting_in(kept), QStringList({b + "|2", b + "|3"}));
        EXPECT_TRUE(log.append(a, line("4")).written); // another log is not held back
    }                                                  // ended without a close

    ASSERT_TRUE(QFile::remove(dir.filePath("b")));
    backlog next;
    next.keep_in(kept, read_kept_lines(kept));
    EXPECT_EQ(next.kept(), 2);
    const auto out = next.retry();
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_EQ(out.caught_up, 2);
    EXPECT_EQ(lines_of(b), QList<QByteArray>({"2", "3"}));
    EXPECT_EQ(lines_of(a), QList<QByteArray>({"1", "4"}));
    EXPECT_TRUE(next.empty());
    EXPECT_FALSE(QFile::exists(kept));
}

// Kept lines for three logs, one of them blocked: the others are written at
// once, a new line for them too, while a new line for the blocked log waits
// behind its kept ones. The kept file follows and goes with the last line.
TEST(KeptLogLines, EachLogKeepsItsOrderAndABlockedOneHoldsBackOnlyItself)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a/log.txt"), b = dir.filePath("b/log.txt"), c = dir.filePath("c/log.txt"),
                  kept = dir.filePath("kept.txt");
    block(dir.filePath("b"));
    keep(kept, {for_log(a, "1"), for_log(b, "2"), for_log(c, "3"), for_log(a, "4"), for_log(b, "5")});

    backlog log;
    log.keep_in(kept, read_kept_lines(kept));
    auto out = log.retry();
    EXPECT_EQ(out.caught_up, 3);
    EXPECT_EQ(out.error_path, b);
    EXPECT_EQ(out.written_to, QStringList({a, c}));
    EXPECT_EQ(log.oldest_log(), b);
    EXPECT_EQ(lines_of(a), QList<QByteArray>({"1", "4"}));
    EXPECT_EQ(lines_of(c), QList<QByteArray>({"3"}));
    EXPECT_EQ(waiting_in(kept), QStringList({b + "|2", b + "|5"}));

    EXPECT_TRUE(log.append(a, line("6")).written);
    out = log.append(b, line("7"));
    EXPECT_FALSE(out.written);
    EXPECT_EQ(log.size(), 3);
    EXPECT_EQ(log.kept(), 2);

    ASSERT_TRUE(QFile::remove(dir.filePath("b")));
    out = log.retry();
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_TRUE(out.kept_error.isEmpty());
    EXPECT_EQ(lines_of(a), QList<QByteArray>({"1", "4", "6"}));
    EXPECT_EQ(lines_of(b), QList<QByteArray>({"2", "5", "7"}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.kept(), 0);
    EXPECT_FALSE(QFile::exists(kept));
}

// The program ended between writing a run of kept lines to its log and the
// file saying so: the file said where the run was going, so a run found
// there is not written again, whatever came after it; one that is not there
// is written. Lines not being written are written even when the log holds
// the same bytes (a result that repeats an earlier one within its second is
// a result of its own). Files of earlier versions said only that the first
// lines might be at the end of their log.
TEST(KeptLogLines, OnlyARunBeingWrittenCanBeInItsLogAlready)
{
    const QByteArray l0 = line("0"), l1 = line("1"), l2 = line("2"), l9 = line("9");
    enum class Form { Written, Legacy, None };
    struct Case {
        const char *name;
        Form form;
        QByteArray log_before;
        QByteArray log_after;
    } cases[] = {
        {"written before the end", Form::Written, l0 + l1 + l2, l0 + l1 + l2},
        {"written, and the log went on", Form::Written, l0 + l1 + l2 + l9, l0 + l1 + l2 + l9},
        {"not written before the end", Form::Written, l0, l0 + l1 + l2},
        {"only its first line there", Form::Written, l0 + l1, l0 + l1 + l2},
        {"the same bytes, not being written", Form::None, l0 + l1 + l2, l0 + l1 + l2 + l1 + l2},
        {"earlier version, at the end", Form::Legacy, l0 + l1 + l2, l0 + l1 + l2},
        {"earlier version, not there", Form::Legacy, l0, l0 + l1 + l2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt"), kept = dir.filePath("kept.txt");
        put(path, c.log_before);
        const std::vector<waiting_line> lines = {for_log(path, "1"), for_log(path, "2")};
        if (c.form == Form::Legacy) {
            keep(kept, lines);
            QByteArray text = readFileBytes(kept);
            text.insert(text.indexOf('\n') + 1, "# being written now: 2\n");
            put(kept, text);
        } else {
            keep(kept, lines, c.form == Form::Written ? l0.size() : -2);
        }
        backlog log;
        log.keep_in(kept, read_kept_lines(kept));
        const auto out = log.retry();
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        EXPECT_EQ(out.caught_up, 2);
        EXPECT_EQ(readFileBytes(path), c.log_after);
        EXPECT_FALSE(QFile::exists(kept));
        // Lines that come later are written whatever the log ends with.
        EXPECT_TRUE(log.append(path, line("2")).written);
        EXPECT_EQ(readFileBytes(path), c.log_after + l2);
    }
}

// The program was killed inside the write of a run, which a kill ends at a
// page boundary, inside a line as often as not. The next start finishes the
// run where it stopped: every line is in the log once and whole, whatever
// stood at the run's place, and the log is never cut back.
TEST(KeptLogLines, RunCutByAKillIsFinishedNeverRepeated)
{
    const QByteArray before = line("2026-12-13  11:59:59;1.5;");
    std::vector<QByteArray> texts;
    QByteArray run;
    for (int i = 0; i < 12; ++i) {
        texts.push_back(QByteArray("2026-12-13  12:00:") + QByteArray::number(10 + i) + ";" +
                        QByteArray(5 + 7 * i, char('a' + i)) + ";");
        run += line(texts.back().constData());
    }
    const qsizetype three = run.indexOf(line(texts[3].constData())); // the first three lines
    const QByteArray foreign = line("foreign");
    struct Case {
        const char *name;
        QByteArray log;      // as the kill left it
        QByteArray expected; // after the start
    } cases[] = {
        {"cut at its start", before, before + run},
        {"cut inside a line", before + run.left(three + 9), before + run},
        {"cut at a line end", before + run.left(three), before + run},
        {"whole run there", before + run, before + run},
        {"a line of someone else there", before + foreign, before + foreign + run},
        {"part of someone else's line there", before + "forei", before + "forei\r\n" + run},
        {"its first lines, then another", before + run.left(three) + foreign,
         before + run.left(three) + foreign + run.mid(three)},
        {"the log cut back below it", before.left(5), before.left(5) + "\r\n" + run},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt"), kept = dir.filePath("kept.txt");
        put(path, c.log);
        std::vector<waiting_line> lines;
        for (const QByteArray &t : texts)
            lines.push_back(for_log(path, t.constData()));
        keep(kept, lines, before.size());

        backlog log;
        log.keep_in(kept, read_kept_lines(kept));
        const auto out = log.retry();
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        EXPECT_EQ(out.caught_up, 12);
        EXPECT_EQ(readFileBytes(path), c.expected);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(QFile::exists(kept));
    }
}

// A disk with room for part of a backlog takes that part at once, as many
// lines as fit; the rest follows, each line once, when there is room again.
TEST(KeptLogLines, NearlyFullDiskTakesTheLinesItHasRoomFor)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("logs"), path = logs + "/log.txt", kept = dir.filePath("kept.txt");
    ASSERT_TRUE(QDir().mkpath(logs));
    SmallDisk disk(logs, 1 << 20);
    if (!disk.ready())
        GTEST_SKIP() << disk.why_not().toStdString();
    // 300 lines of 1 KiB each, room for 100.
    std::vector<waiting_line> lines;
    QList<QByteArray> texts;
    for (int i = 0; i < 300; ++i) {
        texts << QByteArray::number(i).leftJustified(1022, ';');
        lines.push_back(for_log(path, texts.back().constData()));
    }
    keep(kept, lines);
    ASSERT_TRUE(disk.fill(100 * 1024));

    backlog log;
    log.keep_in(kept, read_kept_lines(kept));
    backlog::outcome out;
    do
        out = log.retry();
    while (out.more);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(lines_of(path), texts.mid(0, 100));
    EXPECT_EQ(log.size(), 200);
    EXPECT_EQ(waiting_in(kept).size(), 200);

    ASSERT_TRUE(QFile::remove(logs + "/filler"));
    for (int round = 0; round < 50 && !log.empty(); ++round)
        out = log.retry();
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(lines_of(path), texts);
    EXPECT_FALSE(QFile::exists(kept));
}

// Before a run goes out the kept file says where it goes; while the file
// cannot say so (its folder is gone), no kept line is written, since after
// a restart it would be written again. A line the file could not take lives
// in memory only, and the program's end would lose it: it goes to its log
// at once, ahead of the kept lines.
TEST(KeptLogLines, NoKeptLineIsWrittenWhileTheKeptFileCannotFollow)
{
    QTemporaryDir dir;
    const QString log_path = dir.filePath("logs/log.txt"), folder = dir.filePath("settings"),
                  kept = folder + "/kept.txt";
    ASSERT_TRUE(QDir().mkpath(folder));
    keep(kept, {for_log(log_path, "1"), for_log(log_path, "2")});
    backlog log;
    log.keep_in(kept, read_kept_lines(kept));

    // The settings folder is away (a file stands in its place) meanwhile.
    ASSERT_TRUE(QFile::rename(folder, folder + ".away"));
    block(folder);
    auto out = log.append(log_path, line("3"));
    EXPECT_TRUE(out.error.contains(kept)) << out.error.toStdString();
    EXPECT_FALSE(out.kept_error.isEmpty());
    EXPECT_EQ(lines_of(log_path), QList<QByteArray>({"3"}));
    out = log.append(log_path, line("4"));
    out = log.retry();
    EXPECT_EQ(lines_of(log_path), QList<QByteArray>({"3", "4"}));
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(log.unkept_lines().empty());

    // Back: the kept lines go out, once each, and the file goes.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QFile::rename(folder + ".away", folder));
    out = log.retry();
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(lines_of(log_path), QList<QByteArray>({"3", "4", "1", "2"}));
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_TRUE(log.empty());
}

// A kept file cut short or edited by hand: an entry that cannot be read is
// not written (a line without CR LF would run into the next result's line,
// a NUL would cut its log's name), the others are, and the file as it was
// stays beside it.
TEST(KeptLogLines, EntryThatCannotBeReadIsSkippedAndTheFileCopiedAside)
{
    QTemporaryDir dir;
    const QString log_path = dir.filePath("log.txt"), kept = dir.filePath("kept.txt");
    keep(kept, {for_log(log_path, "1"), for_log(log_path, "2;part"), for_log(log_path, "3"),
                for_log(log_path + "%00.x", "4")});
    const QByteArray name = QFile::encodeName(log_path);
    QByteArray text = readFileBytes(kept);
    text.replace("2;part%0D%0A", "2;pa");               // cut short
    text.replace("\n" + name + "\t3", "\nno tab here"); // no log
    text.replace(name + "%2500.x", name + "%00.x");     // a NUL in the log's name
    put(kept, text);

    const auto read = read_kept_lines(kept);
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_TRUE(read.error.contains("3 entries could not be read")) << read.error.toStdString();
    EXPECT_EQ(readFileBytes(kept + ".unreadable"), text);

    backlog log;
    log.keep_in(kept, read);
    EXPECT_TRUE(log.append(log_path, line("5")).written);
    EXPECT_EQ(lines_of(log_path), QList<QByteArray>({"1", "5"}));
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(kept + ".unreadable"));
}

// A log named in "/" by an earlier version (its folder setting was empty)
// is the documents folder's log of that name.
TEST(KeptLogLines, LogInTheRootFolderIsTheDocumentsFoldersLog)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.txt");
    keep(kept, {for_log("/SENSOR000001_2026-12-13.txt", "1")});
    const auto read = read_kept_lines(kept);
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_EQ(read.lines[0].line.path, paths::documentsFolder() + "/SENSOR000001_2026-12-13.txt");
}

// Results before the serial answer: their lines wait for it, kept as any
// waiting line, and go to the log of its serial when it comes, ahead of the
// next result; a blank serial is a serial too ("_<date>.txt"). Should the
// link end first, the serial of their own result frame names the log, also
// after a restart, and a frame with a blank one the blank name of its day:
// no line waits for a later connection, which may be another controller.
TEST(KeptLogLines, LinesBeforeTheSerialAnswerGoToTheLogItNames)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("logs"), kept = dir.filePath("kept.txt");
    const QString real = logs + "/REAL_2026-12-13.txt", frame1 = logs + "/FRAME1_2026-12-13.txt",
                  frame2 = logs + "/FRAME2_2026-12-13.txt", blank = logs + "/_2026-12-13.txt";
    {
        backlog log;
        log.keep_in(kept, read_kept_lines(kept));
        for (const char *text : {"1", "2"}) {
            const auto out = log.append_unnamed(unnamed(logs, "FRAME1", text));
            EXPECT_FALSE(out.written);
            EXPECT_TRUE(out.error.isEmpty());
        }
        EXPECT_EQ(log.unnamed(), 2);
        EXPECT_EQ(waiting_in(kept), QStringList({"?" + logs + "|1", "?" + logs + "|2"}));

        const auto named = log.name("REAL");
        EXPECT_EQ(named.written_to, QStringList{real});
        EXPECT_EQ(named.caught_up, 2);
        EXPECT_TRUE(log.append(real, line("3")).written);
        EXPECT_EQ(lines_of(real), QList<QByteArray>({"1", "2", "3"}));
        EXPECT_FALSE(QFile::exists(kept));

        // A controller whose answer is blank.
        log.append_unnamed(unnamed(logs, "   ", "4"));
        EXPECT_EQ(log.name("   ").written_to, QStringList{blank});
        EXPECT_EQ(lines_of(blank), QList<QByteArray>({"4"}));

        // The link ends before the next answer.
        log.append_unnamed(unnamed(logs, "FRAME1", "5"));
        log.append_unnamed(unnamed(logs, " ", "6"));
        EXPECT_EQ(log.name_by_frame_serial().written_to, QStringList({frame1, blank}));
        EXPECT_EQ(lines_of(frame1), QList<QByteArray>({"5"}));
        EXPECT_EQ(lines_of(blank), QList<QByteArray>({"4", "6"}));
        EXPECT_TRUE(log.empty());
        log.append_unnamed(unnamed(logs, "FRAME2", "7"));
        log.append_unnamed(unnamed(logs, "", "8"));
    } // ended without a close

    backlog next;
    next.keep_in(kept, read_kept_lines(kept));
    EXPECT_EQ(next.unnamed(), 0);
    EXPECT_EQ(next.retry().written_to, QStringList({frame2, blank}));
    EXPECT_EQ(lines_of(frame2), QList<QByteArray>({"7"}));
    EXPECT_EQ(lines_of(blank), QList<QByteArray>({"4", "6", "8"}));
    EXPECT_TRUE(next.empty());
    EXPECT_FALSE(QFile::exists(kept));
}

// A line made before the sensor's number format was known is made anew in
// it when the serial answer names its log; while that log cannot be
// written, the kept file holds the line as it is now made.
TEST(KeptLogLines, LineBeforeTheSerialAnswerIsMadeAnewInTheSensorsFormat)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath("logs"), kept = dir.filePath("kept.txt");
    result_formats fmt;
    fmt.unit_string = "Nm";
    waiting_line w = unnamed(logs, "S1", "8.00000000");
    w.remake = [](const result_formats &f) { return "8.000 " + f.unit_string.toLatin1() + "\r\n"; };

    block(logs);
    backlog log;
    log.keep_in(kept, read_kept_lines(kept));
    log.append_unnamed(w);
    EXPECT_EQ(log.name("S1", &fmt).written_to, QStringList());
    EXPECT_EQ(waiting_in(kept), QStringList{logs + "/S1_2026-12-13.txt|8.000 Nm"});

    QFile::remove(logs);
    EXPECT_TRUE(log.retry().written);
    EXPECT_EQ(lines_of(logs + "/S1_2026-12-13.txt"), QList<QByteArray>({"8.000 Nm"}));
}

// The kept file removed, or a folder or a pipe put in its place, while
// lines wait for a log that cannot be written: the next try notices it,
// whether a new line comes or not, moves what stands there aside and keeps
// every waiting line again. When nothing can be kept there (its folder is
// now a file), no line counts as kept: all are told at the close.
TEST(KeptLogLines, KeptFileGoneWhileLinesWaitIsWrittenAnew)
{
    struct swap {
        const char *name;
        std::function<void(const QString &)> make;
        bool aside; // something stood there and was moved aside
        bool new_line;
    };
    const std::vector<swap> swaps = {
        {"removed", [](const QString &) {}, false, false},
        {"folder", [](const QString &p) { QDir().mkdir(p); }, true, false},
        {"folder, then a new line", [](const QString &p) { QDir().mkdir(p); }, true, true},
        {"pipe", [](const QString &p) { ::mkfifo(QFile::encodeName(p).constData(), 0644); }, true, true},
    };
    for (const swap &sw : swaps) {
        SCOPED_TRACE(sw.name);
        QTemporaryDir dir;
        const QString logs = dir.filePath("logs"), log_path = logs + "/log.txt";
        const QString kept = dir.filePath("kept.txt");
        backlog log;
        ASSERT_TRUE(two_lines_wait(log, logs, log_path, kept));

        ASSERT_TRUE(QFile::remove(kept));
        sw.make(kept);
        if (sw.new_line)
            log.append(log_path, line("3"));
        else
            log.retry();
        QStringList expected = {log_path + "|1", log_path + "|2"};
        if (sw.new_line)
            expected << log_path + "|3";
        EXPECT_EQ(waiting_in(kept), expected);
        EXPECT_TRUE(log.unkept_lines().empty());
        EXPECT_EQ(QFileInfo(kept + ".unreadable").exists() || QFileInfo(kept + ".unreadable").isSymLink(),
                  sw.aside);
    }

    // Nowhere to keep them: the folder stays in the way on a disk turned
    // read-only. No line counts as kept, and the next line neither: all are
    // told at the close.
    QTemporaryDir dir;
    const QString logs = dir.filePath("logs"), log_path = logs + "/log.txt";
    const QString settings = dir.filePath("settings"), kept = settings + "/kept.txt";
    ASSERT_TRUE(QDir().mkpath(settings));
    SmallDisk disk(settings);
    if (!disk.ready())
        GTEST_SKIP() << disk.why_not().toStdString();
    backlog log;
    ASSERT_TRUE(two_lines_wait(log, logs, log_path, kept));
    ASSERT_TRUE(QFile::remove(kept));
    ASSERT_TRUE(QDir().mkdir(kept));
    ASSERT_TRUE(disk.make_read_only());
    EXPECT_FALSE(log.retry().kept_error.isEmpty());
    EXPECT_EQ(log.unkept_lines().size(), 2u);
    log.append(log_path, line("3"));
    EXPECT_EQ(log.unkept_lines().size(), 3u);
    EXPECT_EQ(log.size(), 3);
}
