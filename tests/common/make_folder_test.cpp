// Folders made when missing, with their parents, before a file is written
// into them; only a folder that cannot be made is an error, and the error
// says which folder and why.
#include "common/make_folder.h"
#include "common/whole_file.h"
#include "link/daily_result_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a small file. An ASSERT inside this void helper ends only the helper on failure, not the
// calling test.
void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(MakeFolder, MadeWithParentsOrTheReasonWhyNot)
{
    QTemporaryDir dir;
    // A plain file stands where folders are asked for, so making it, or anything under it, must
    // fail.
    put(dir.filePath("a-file"), "x");
    struct Case {
        QString folder;
        bool made;
        QString named; // the folder the error names
    } cases[] = {
        {dir.filePath("one"), true, {}},
        {dir.filePath("two/three/four/"), true, {}},
        {dir.filePath("two/three/./four/../five"), true, {}},
        {dir.path(), true, {}},
        {QString(), true, {}},
        {dir.filePath("a-file"), false, dir.filePath("a-file")},
        {dir.filePath("a-file/under/it"), false, dir.filePath("a-file/under")},
    };
    // Each case checks the return flag. Success must leave the error empty and the folder on disk,
    // and failure must name a folder and the cannot-be-created reason.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        QString error;
        EXPECT_EQ(makeFolder(c.folder, &error), c.made);
        if (c.made) {
            EXPECT_TRUE(error.isEmpty());
            // An empty path counts as made, with nothing to look for on disk.
            EXPECT_TRUE(c.folder.isEmpty() || QFileInfo(c.folder).isDir());
        } else {
            EXPECT_TRUE(error.contains(QLatin1String("cannot be created"))) << error.toStdString();
            // For "a-file/under/it" the error names "a-file/under", the first part that could not
            // be made, not the whole requested path.
            EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        }
    }
}

// Both writers, whole-file write and daily log append, must make missing parent folders themselves
// and report the same error when they cannot.
TEST(MakeFolder, EveryWriterMakesTheFolderOfItsFile)
{
    QTemporaryDir dir;
    put(dir.filePath("a-file"), "x");
    for (const QString &folder : {dir.filePath("new/deeper"), dir.filePath("a-file/below")}) {
        SCOPED_TRACE(folder.toStdString());
        // Only paths under the plain file are expected to fail.
        const bool makeable = !folder.contains("a-file");
        QString error;
        EXPECT_EQ(writeWholeFile(folder + "/whole.txt", "whole", &error), makeable) << error.toStdString();
        // append_line returns a result carrying an ok flag and an error text rather than taking an
        // error pointer.
        const auto appended = daily_result_log::append_line(folder + "/log.txt", "line\r\n");
        EXPECT_EQ(appended.ok, makeable) << appended.error.toStdString();
        if (!makeable) {
            EXPECT_TRUE(error.contains(QLatin1String("cannot be created"))) << error.toStdString();
            EXPECT_TRUE(appended.error.contains(QLatin1String("cannot be created")));
        }
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("new/deeper/whole.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("new/deeper/log.txt")));
}
