#include "app/instance_lock.h"

#include "app/command_line.h"
#include "app/settings.h"
#include "common/make_folder.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The byte of the folder that stands for key: 62 bits of its hash, far
// below the largest offset a lock may reach.
off_t slotOf(const QByteArray &key)
{
    const QByteArray h = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uint8_t(h[i]);
    return off_t(v & 0x3FFFFFFFFFFFFFFFull);
}

// Two starts of one instance must not both look before either has taken
// its byte. Held for a few system calls only; a start that cannot have it
// (a copy stopped in the middle of its own start) goes on without it, and
// then at worst both are refused, never both run.
bool serialize(int fd)
{
    const QDeadlineTimer deadline(5000);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

int lockSlot(int fd, off_t slot, short type, int command)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = slot;
    fl.l_len = 1;
    int r;
    do
        r = ::fcntl(fd, command, &fl);
    while (r != 0 && errno == EINTR);
    return r == 0 ? fl.l_type : -1;
}

} // namespace

InstanceLock::InstanceLock(const QStringList &args)
{
    const CommandLine cl = parseCommandLine(args);
    instance_ = cl.instance;
    settings_file_ = settingsWritePath(cl.use_global, cl.instance, paths::programBaseName(),
                                       paths::userAppDataFolder(), paths::globalAppDataFolder());
    const QFileInfo settings(settings_file_);
    // The settings folder is made at start-up anyway.
    makeFolder(settings.absolutePath());
    if (lock_in(settings.absolutePath(), QFile::encodeName(settings.fileName())))
        return;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        lock_in(runtime, QFile::encodeName(settings.absoluteFilePath()));
}

InstanceLock::~InstanceLock()
{
    if (fd >= 0)
        ::close(fd); // drops the lock
}

bool InstanceLock::lock_in(const QString &folder, const QByteArray &key)
{
    // Close-on-exec: a converter or tool started from here must not keep
    // the lock after the program has ended. Open-file-description locks,
    // because a plain record lock would go as soon as any other part of the
    // program opened and closed the folder.
    const int f = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f < 0)
        return false;
    const off_t slot = slotOf(key);
    const bool serialized = serialize(f);
    const bool taken = lockSlot(f, slot, F_RDLCK, F_OFD_SETLK) >= 0;
    const int other = taken ? lockSlot(f, slot, F_WRLCK, F_OFD_GETLK) : -1;
    if (serialized)
        ::flock(f, LOCK_UN);
    if (other < 0) {
        ::close(f);
        return false;
    }
    lock_folder_ = folder;
    refused_ = other != F_UNLCK;
    if (refused_)
        ::close(f);
    else
        fd = f;
    return true;
}

QString instance_refusal_text(const QString &program, const QString &instance, const QString &settings_file)
{
    const QString which = instance.isEmpty() ? QStringLiteral("without an instance name")
                                             : QStringLiteral("as instance \"%1\"").arg(instance);
    return QStringLiteral(
               "%1 is already running %2.\n"
               "A second copy would share its settings file (%3) and write over it.\n\n"
               "For a second station, start the program with an instance name of its own: /i:<name>")
        .arg(program, which, QDir::toNativeSeparators(settings_file));
}
