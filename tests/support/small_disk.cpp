/*
 * Mounts a tmpfs of a given byte size over a folder with mount(2) and keeps the reason when that
 * fails. fill() then uses up the free space with a filler file, and make_read_only() remounts it
 * read-only. The destructor detaches the mount only if the constructor mounted it, so every method
 * must check mounted_ first.
 */
#include "small_disk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

SmallDisk::SmallDisk(const QString &folder, qint64 bytes) : folder_(folder)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // The size= option caps the tmpfs at bytes; the error text built from errno is what why_not()
    // returns.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0)
        mounted_ = true;
    else
        why_not_ = QStringLiteral("a small file system cannot be mounted here (%1); the test needs root")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool SmallDisk::fill(qint64 leave)
{
    struct statvfs fs {};
    if (!mounted_ || ::statvfs(QFile::encodeName(folder_).constData(), &fs) != 0)
        return false;
    // Space an unprivileged writer may still take: free blocks times the fragment size.
    const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    const int fd =
        ::open(QFile::encodeName(folder_ + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // Whole pages up to the space to leave, then single bytes while any
    // are taken, so that "full" means full.
    static const char page[4096] = {};
    qint64 left = free - leave;
    for (; left >= qint64(sizeof page); left -= qint64(sizeof page))
        if (::write(fd, page, sizeof page) != qint64(sizeof page))
            break;
    // With leave at zero, single bytes follow until a write fails. With a nonzero leave, the
    // remainder below one page stays free, so between leave and leave + 4095 bytes remain. The
    // result is true even when a page write stopped early.
    while (leave == 0 && ::write(fd, page, 1) == 1) {
    }
    ::close(fd);
    return true;
}

bool SmallDisk::make_read_only()
{
    return mounted_ && ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr,
                               MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
