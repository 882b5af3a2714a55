// Files written whole: on a disk that cannot take the new content the old
// file stays as it was and the caller hears why; what the name stands for
// (its permissions, a link to it) is kept; and a reader never waits on
// something at the name that is not a file.
#include "common/whole_file.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

} // namespace

TEST(WholeFile, DiskWithoutRoomKeepsTheOldFileAndSaysWhy)
{
    struct Case {
        qint64 room; // bytes left free on the disk
        qsizetype size;
        WholeFileSync sync;
        bool fits;
    };
    const Case cases[] = {
        // Below and above the 16 KiB a buffered writer holds back.
        {0, 3000, WholeFileSync::durable, false},     {0, 20000, WholeFileSync::durable, false},
        {8192, 3000, WholeFileSync::durable, true},   {8192, 16000, WholeFileSync::durable, false},
        {8192, 40000, WholeFileSync::durable, false}, {0, 3000, WholeFileSync::taken, false},
        {8192, 40000, WholeFileSync::taken, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes into " << c.room << " free");
        QTemporaryDir dir;
        SmallDisk disk(dir.path());
        if (!disk.ready())
            GTEST_SKIP() << disk.why_not().toStdString();
        const QString path = dir.filePath("settings.ini");
        const QByteArray old = "[connection]\r\nport=10002\r\n";
        put(path, old);
        ASSERT_TRUE(disk.fill(c.room));

        const QByteArray data(c.size, 'x');
        QString error;
        EXPECT_EQ(writeWholeFile(path, data, &error, c.sync), c.fits);
        const QByteArray now = readFileBytes(path);
        EXPECT_TRUE(now == (c.fits ? data : old)) << "the file holds " << now.size() << " bytes";
        EXPECT_EQ(error.toStdString(), c.fits ? "" : "No space left on device");
        // No half-written temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"filler", "settings.ini"}));
    }
}

TEST(WholeFile, ReplacesWhatTheNameStandsFor)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    const QString link = dir.filePath("link.ini");
    put(real, "old");
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(real, link));
    const QString pipe = dir.filePath("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // The link points at a device node of the test's own, so that a writer
    // which followed it could never replace the system's /dev/null; without
    // the right to make one, a second pipe stands in for it.
    const QString node = dir.filePath("null-node");
    const QByteArray node_name = QFile::encodeName(node);
    const bool is_device = ::mknod(node_name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!is_device) {
        ASSERT_EQ(::mkfifo(node_name.constData(), 0644), 0);
    }
    const QString device = dir.filePath("device.ini");
    ASSERT_TRUE(QFile::link(node, device));

    // Through the link: the file it names gets the content and keeps its
    // permissions; the link stays a link.
    ASSERT_TRUE(writeWholeFile(link, "new"));
    EXPECT_EQ(readFileBytes(real), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Owner, group and others; not the "user" flags, which depend on who runs the test.
    EXPECT_EQ(QFile::permissions(real) & QFileDevice::Permissions(0x7077),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A named pipe, or a link to a device, is replaced by the file, not
    // written into.
    for (const QString &name : {pipe, device}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(writeWholeFile(name, "file"));
        EXPECT_TRUE(QFileInfo(name).isFile() && !QFileInfo(name).isSymLink());
        EXPECT_EQ(readFileBytes(name), "file");
    }
    struct stat after {};
    ASSERT_EQ(::lstat(node_name.constData(), &after), 0);
    EXPECT_TRUE(is_device ? S_ISCHR(after.st_mode) : S_ISFIFO(after.st_mode));
}

TEST(WholeFile, ReadsOnlyARegularFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file.ini");
    put(file, "[a]\r\nb=1\r\n");
    const QString pipe = dir.filePath("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString device = dir.filePath("device.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));

    QByteArray bytes;
    EXPECT_TRUE(readWholeFile(file, &bytes));
    EXPECT_EQ(bytes, "[a]\r\nb=1\r\n");
    // Each of these would wait for a writer, read without end or fail late;
    // none is opened.
    for (const QString &name : {pipe, device, folder, dir.filePath("missing.ini")}) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        EXPECT_FALSE(readWholeFile(name, &bytes, &error));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}
