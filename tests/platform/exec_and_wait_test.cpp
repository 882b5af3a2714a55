// Running an outside tool: its arguments and folder, its exit status, and
// the program's events handled while it runs.
#include "platform/exec_and_wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Writes a /bin/sh script to the folder and makes it owner-executable so that ExecAndWait can
// start it directly. Returns its path.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(ExecAndWait, ArgumentsFolderAndExitStatus)
{
    QTemporaryDir tools, work;
    const QString log = tools.filePath("log");
    // The script logs its working folder and first two arguments, sleeps 0.3 s, then exits with
    // its third argument as status.
    const QString tool = writeScript(
        tools, "tool", "echo \"$PWD|$1|$2\" >> '" + log.toLocal8Bit() + "'\nsleep 0.3\nexit \"$3\"\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);

    // "a file.sq2" must arrive as one argument, and 3 must come back as the return value.
    EXPECT_EQ(ExecAndWait(tool, {"-a", "a file.sq2", "0"}, work.path()), 0);
    EXPECT_EQ(ExecAndWait(tool, {"-t", "x;y", "3"}, work.path()), 3);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), (work.path() + "|-a|a file.sq2\n" + work.path() + "|-t|x;y\n").toLocal8Bit());
    // Two runs of about 0.3 s each against a 20 ms timer should give well over 5 ticks if events
    // are handled while waiting.
    EXPECT_GT(ticks, 5); // the timer kept running meanwhile
}

TEST(ExecAndWait, ToolThatCannotRunOrDies)
{
    QTemporaryDir dir;
    // A missing file, a file that is not executable, and a script killed by a signal all give -1.
    EXPECT_EQ(ExecAndWait(dir.filePath("missing"), {}, dir.path()), -1);
    QFile plain(dir.filePath("plain"));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    EXPECT_EQ(ExecAndWait(plain.fileName(), {}, dir.path()), -1);
    EXPECT_EQ(ExecAndWait(writeScript(dir, "dies", "kill -9 $$\n"), {}, dir.path()), -1);
}
