// Files written as new ones: a name that is taken gets a number, and no
// file that is there is ever replaced.
#include "common/new_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(NewFile, NumberGoesBeforeTheExtension)
{
    const struct {
        const char *path;
        int number;
        const char *numbered;
    } cases[] = {
        {"/c/SN1_2026-03-04_05-06-07.spg", 2, "/c/SN1_2026-03-04_05-06-07_2.spg"},
        {"/c/x.tar.spg", 10, "/c/x.tar_10.spg"},
        {"/c/plain", 3, "/c/plain_3"},
        {"/c.d/plain", 2, "/c.d/plain_2"}, // a dot in the folder is no extension
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberedFileName(c.path, c.number), c.numbered) << c.path;
}

TEST(NewFile, TakenNamesAreNumberedAndNothingIsReplaced)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("curves/SN1_2026-03-04_05-06-07.spg"); // folder made on the way
    for (int i = 1; i <= 10; ++i) {
        QString error;
        const QString written = writeNewFile(name, "curve " + QByteArray::number(i), &error);
        EXPECT_EQ(written, i == 1 ? name : numberedFileName(name, i)) << error.toStdString();
    }
    EXPECT_EQ(contents(name), "curve 1");
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(contents(numberedFileName(name, i)), "curve " + QByteArray::number(i));
    // Nothing else is left beside them, hidden or not.
    EXPECT_EQ(QDir(dir.filePath("curves")).entryList(QDir::Files | QDir::Hidden).size(), 10);

    // A gap is filled; what was there before stays as it was.
    ASSERT_TRUE(QFile::remove(numberedFileName(name, 4)));
    EXPECT_EQ(writeNewFile(name, "curve 11"), numberedFileName(name, 4));
    EXPECT_EQ(contents(name), "curve 1");
}

TEST(NewFile, AFolderThatCannotBeMadeWritesNothing)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_EQ(writeNewFile(dir.filePath("file/curves/a.spg"), "x", &error), QString());
    EXPECT_TRUE(error.contains("Not a directory")) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"file"});
}

} // namespace
