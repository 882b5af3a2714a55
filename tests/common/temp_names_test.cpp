// Temporary files that a killed write leaves: the names this program gives
// them, and the start's clearing, which takes only its own names of writers
// that have ended (or that are older than an hour) and nothing else.
#include "common/temp_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The number of a process that has ended.
qint64 endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

void put(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("half a file");
}

} // namespace

TEST(TempNames, NameTellsTheWriterAndOnlyOurNamesAreTaken)
{
    qint64 pid = 0;
    const QString name = tempNameFor("/a/b/spindora_QX.ini", "whole");
    EXPECT_TRUE(name.startsWith("/a/b/.spindora_QX.ini.whole-")) << name.toStdString();
    EXPECT_TRUE(isTempName(name.mid(5), &pid));
    EXPECT_EQ(pid, qint64(::getpid()));
    EXPECT_NE(tempNameFor("/a/x.spg", "new"), tempNameFor("/a/x.spg", "new"));
    for (const char *other :
         {"spindora_QX.ini.k3j2a", ".x.spg.1234.part", ".x.whole-12-ab.tmp", "x.whole-12-ab.spindora-tmp",
          ".x.whole-ab.spindora-tmp", ".x.Whole-1-a.spindora-tmp"})
        EXPECT_FALSE(isTempName(other)) << other;
}

TEST(TempNames, StartRemovesLeftoversOfEndedWritersOnly)
{
    QTemporaryDir dir, second;
    const QString ended = QString::number(endedProcess()), living = QString::number(::getppid());
    struct Case {
        const char *name;
        QString file;
        bool removed;
    } cases[] = {
        {"settings, writer ended", ".spindora_QX.ini.whole-" + ended + "-k3j.spindora-tmp", true},
        {"curve, writer ended", ".SN1_12-00-00.spg.new-" + ended + "-a1.spindora-tmp", true},
        {"workbook, writer ended", ".out.xlsx.workbook-" + ended + "-zz.spindora-tmp", true},
        {"writer still running", ".spindora_QX.ini.whole-" + living + "-k3j.spindora-tmp", false},
        {"not our name", "spindora_QX.ini.k3j2a", false},
        {"not hidden", "x.ini.whole-" + ended + "-k3j.spindora-tmp", false},
    };
    for (const Case &c : cases)
        put(dir.filePath(c.file));
    // A living writer's file untouched for two hours is no write any more.
    const QString stale = dir.filePath(".old.ini.whole-" + living + "-b.spindora-tmp");
    put(stale);
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    f.close();
    // Only regular files in the folders named, not below them.
    const QString folder = dir.filePath(".f.ini.whole-" + ended + "-a.spindora-tmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString below = dir.filePath("sub/.a.ini.whole-" + ended + "-a.spindora-tmp");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
    put(below);
    const QString link = dir.filePath(".l.ini.whole-" + ended + "-a.spindora-tmp");
    ASSERT_TRUE(QFile::link(dir.filePath(cases[4].file), link));
    const QString elsewhere = second.filePath(".b.ini.whole-" + ended + "-a.spindora-tmp");
    put(elsewhere);

    const QStringList removed = removeLeftoverTempFiles({dir.path(), second.path(), dir.path() + "/"});
    EXPECT_EQ(removed.size(), 5) << removed.join(", ").toStdString();
    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(c.file)), !c.removed) << c.name;
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(elsewhere));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFile::exists(below));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
