#pragma once
// A small file system of its own (tmpfs) mounted over a folder, for tests of
// what a full or read-only disk does to the program's files. Mounting needs
// root, as the tests have here and in CI; elsewhere ready() is false and
// why_not() says so, for GTEST_SKIP.
#include <QString>
#include <QtGlobal>

class SmallDisk {
public:
    // Mounts over folder, which must exist (and holds nothing meanwhile).
    explicit SmallDisk(const QString &folder, qint64 bytes = 64 * 1024);
    // Unmounts, even while a program still has files open on it.
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ready() const { return mounted_; }
    QString why_not() const { return why_not_; }

    // Takes the free space but for about leave bytes with a filler file, so
    // that a write of more than that fails for want of space.
    bool fill(qint64 leave = 0);
    // Turns the file system read-only, under whoever uses it.
    bool make_read_only();

private:
    QString folder_;
    QString why_not_;
    bool mounted_ = false;
};
