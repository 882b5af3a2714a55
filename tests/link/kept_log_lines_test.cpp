// Daily-log lines kept at the close and written after the next start: the
// kept file's form, their order over several logs and a blocked folder, and
// the end of the program between writing a run and taking it out of the kept
// file (no line twice, none lost).
#include "link/daily_result_log.h"
#include "link/kept_log_lines.h"

#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using daily_result_log::backlog;
using daily_result_log::waiting_line;

namespace {

std::deque<waiting_line> as_deque(const std::vector<waiting_line> &v)
{
    return {v.begin(), v.end()};
}

bool same(const std::vector<waiting_line> &a, const std::vector<waiting_line> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].path != b[i].path || a[i].line != b[i].line)
            return false;
    return true;
}

QByteArray line(const char *text)
{
    return QByteArray(text) + "\r\n";
}

// A folder that cannot be made while a file stands in its place.
void block(const QString &folder)
{
    QFile f(folder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(KeptLogLines, FileNamedAfterTheSettingsFileKeepsEveryByte)
{
    EXPECT_EQ(daily_result_log::kept_file_path("/c/spindora_QXline2.ini"),
              "/c/spindora_QXline2_waiting_results.txt");
    EXPECT_EQ(daily_result_log::kept_file_path("/c/spindora_QX.ini"), "/c/spindora_QX_waiting_results.txt");

    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.txt");
    const std::vector<waiting_line> lines = {
        {QStringLiteral("/logs/ä ö/SN 1_2024-05-01.txt"),
         QByteArray("2024-05-01  10:00:00;Z\xE9RO 50% \t\x7F;") + "\r\n"},
        {QStringLiteral("/logs/%41\tx.txt"), QByteArray("\x01%\x1F\x80\xFF;\r\n\0\r\n", 11)},
        {QStringLiteral("/other.txt"), line("")},
    };
    ASSERT_TRUE(daily_result_log::keep_lines(kept, as_deque(lines), 3));
    const QByteArray text = readFileBytes(kept);
    EXPECT_EQ(text.count('\n'), 4) << text.constData(); // a first line, then one per entry
    EXPECT_TRUE(text.contains("50%25 %09%7F;%0D%0A\n"));
    const auto read = daily_result_log::read_kept_lines(kept);
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_TRUE(same(read.lines, lines));

    // Only the first lines, then none: the file goes.
    ASSERT_TRUE(daily_result_log::keep_lines(kept, as_deque(lines), 1));
    EXPECT_TRUE(same(daily_result_log::read_kept_lines(kept).lines, {lines[0]}));
    ASSERT_TRUE(daily_result_log::keep_lines(kept, as_deque(lines), 0));
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_TRUE(daily_result_log::read_kept_lines(kept).lines.empty());

    // A file that is not ours is moved aside, never written over later.
    QFile foreign(kept);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("something else\n/a\tb\n");
    foreign.close();
    const auto odd = daily_result_log::read_kept_lines(kept);
    EXPECT_TRUE(odd.lines.empty());
    EXPECT_FALSE(odd.error.isEmpty());
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_EQ(readFileBytes(kept + ".unreadable"), "something else\n/a\tb\n");
}

// Kept lines for two logs, one of them blocked: nothing overtakes the first
// line that cannot be written, new lines queue behind the kept ones, the kept
// file follows every run written and goes with the last.
TEST(KeptLogLines, WrittenFirstInOrderOnceEachThenTheFileGoes)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a/log.txt"), b = dir.filePath("b/log.txt"),
                  kept = dir.filePath("kept.txt");
    block(dir.filePath("b"));
    const std::vector<waiting_line> lines = {{a, line("1")}, {a, line("2")}, {b, line("3")}, {a, line("4")}};
    ASSERT_TRUE(daily_result_log::keep_lines(kept, as_deque(lines), 4));

    backlog log;
    log.restore_kept(daily_result_log::read_kept_lines(kept).lines, kept);
    auto out = log.append(a, line("5"));
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.caught_up, 2); // 1 and 2 went out; 3 is held up, so 4 and 5 wait
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(readFileBytes(a), line("1") + line("2"));
    EXPECT_EQ(log.kept(), 2);
    EXPECT_TRUE(same(daily_result_log::read_kept_lines(kept).lines, {lines[2], lines[3]}));

    ASSERT_TRUE(QFile::remove(dir.filePath("b")));
    out = log.retry();
    EXPECT_TRUE(out.written);
    EXPECT_TRUE(out.kept_error.isEmpty());
    EXPECT_EQ(readFileBytes(a), line("1") + line("2") + line("4") + line("5"));
    EXPECT_EQ(readFileBytes(b), line("3"));
    EXPECT_EQ(log.kept(), 0);
    EXPECT_FALSE(QFile::exists(kept));
}

// The program ended between writing the kept lines of a log and taking them
// out of the kept file, which said they were being written: their log
// already ends with them, so they are taken as written. A log that ends
// otherwise gets them; and lines not being written are written even when the
// log ends with the same bytes (a result that repeats an earlier one within
// its second is a result of its own).
TEST(KeptLogLines, OnlyARunBeingWrittenCanBeInItsLogAlready)
{
    struct Case {
        const char *name;
        qsizetype writing;
        QByteArray log_before;
        QByteArray log_after;
    } cases[] = {
        {"written before the end", 2, line("0") + line("1") + line("2"), line("0") + line("1") + line("2")},
        {"not written before the end", 2, line("0"), line("0") + line("1") + line("2")},
        {"only its first line there", 2, line("0") + line("1"),
         line("0") + line("1") + line("1") + line("2")},
        {"no log yet", 2, QByteArray(), line("1") + line("2")},
        {"the same bytes, not being written", 0, line("1") + line("2"),
         line("1") + line("2") + line("1") + line("2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt"), kept = dir.filePath("kept.txt");
        if (!c.log_before.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.log_before);
        }
        ASSERT_TRUE(daily_result_log::keep_lines(kept, as_deque({{path, line("1")}, {path, line("2")}}), 2,
                                                 nullptr, c.writing));
        const auto read = daily_result_log::read_kept_lines(kept);
        EXPECT_EQ(read.writing, c.writing);
        backlog log;
        log.restore_kept(read.lines, kept, read.writing);
        EXPECT_TRUE(log.retry().written);
        EXPECT_EQ(readFileBytes(path), c.log_after);
        EXPECT_FALSE(QFile::exists(kept));
        // Lines that come later are written whatever the log ends with.
        EXPECT_TRUE(log.append(path, line("2")).written);
        EXPECT_TRUE(readFileBytes(path).endsWith(line("2") + line("2")));
    }
}

// Before a run goes out the kept file says it is being written; while the
// file cannot say so (its folder is gone), no kept line is written, since
// after a restart it would be written again.
TEST(KeptLogLines, NothingIsWrittenWhileTheKeptFileCannotFollow)
{
    QTemporaryDir dir;
    const QString log_path = dir.filePath("logs/log.txt"), folder = dir.filePath("settings"),
                  kept = folder + "/kept.txt";
    const std::deque<waiting_line> lines = {{log_path, line("1")}, {log_path, line("2")}};
    ASSERT_TRUE(daily_result_log::keep_lines(kept, lines, 2));
    backlog log;
    log.restore_kept(daily_result_log::read_kept_lines(kept).lines, kept);

    // The settings folder is away (a file stands in its place) meanwhile.
    ASSERT_TRUE(QFile::rename(folder, folder + ".away"));
    block(folder);
    auto out = log.append(log_path, line("3"));
    EXPECT_FALSE(out.written);
    EXPECT_TRUE(out.error.contains(kept)) << out.error.toStdString();
    EXPECT_FALSE(QFile::exists(log_path));
    EXPECT_EQ(log.size(), 3);

    // Back: the file says what is being written, then all goes out in order.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QFile::rename(folder + ".away", folder));
    out = log.retry();
    EXPECT_TRUE(out.written);
    EXPECT_EQ(readFileBytes(log_path), line("1") + line("2") + line("3"));
    EXPECT_FALSE(QFile::exists(kept));
}

// A kept file cut short or edited by hand: an entry whose line does not end
// with CR LF is not written (it would run into the next result's line), the
// others are, and the file as it was stays beside it.
TEST(KeptLogLines, EntryCutShortIsNotWrittenAndTheFileIsCopiedAside)
{
    QTemporaryDir dir;
    const QString log_path = dir.filePath("log.txt"), kept = dir.filePath("kept.txt");
    ASSERT_TRUE(daily_result_log::keep_lines(
        kept, {{log_path, line("1")}, {log_path, line("2;part")}, {log_path, line("3")}}, 3));
    QByteArray text = readFileBytes(kept);
    text.replace("2;part%0D%0A", "2;pa"); // the second entry cut short
    text.replace(QByteArray("\n") + QFile::encodeName(log_path) + "\t3", "\nno tab here");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const auto read = daily_result_log::read_kept_lines(kept);
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_TRUE(read.error.contains("2 entries could not be read")) << read.error.toStdString();
    EXPECT_EQ(readFileBytes(kept + ".unreadable"), text);

    backlog log;
    log.restore_kept(read.lines, kept, read.writing);
    EXPECT_TRUE(log.append(log_path, line("4")).written);
    EXPECT_EQ(readFileBytes(log_path), line("1") + line("4"));
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(kept + ".unreadable"));
}
