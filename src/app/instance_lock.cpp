#include "app/instance_lock.h"

#include "app/command_line.h"
#include "app/settings.h"
#include "common/make_folder.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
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

// The abstract socket address of an instance: the same for every start
// with this settings file, wherever its folder is now and whatever became of
// it.
socklen_t nameOf(const QString &settingsFile, sockaddr_un *address)
{
    const QByteArray name =
        "spindora-instance-" +
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(settingsFile).absoluteFilePath()),
                                 QCryptographicHash::Sha256)
            .toHex();
    *address = {};
    address->sun_family = AF_UNIX;
    // A leading NUL: an abstract name, in no folder, gone with the process.
    std::memcpy(address->sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
}

enum class Holder { same_user, other_user, unknown };

// Who holds the name: the system tells the user of a listening socket to a
// program that connects to it.
Holder holderOf(const sockaddr_un &address, socklen_t length)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return Holder::unknown;
    Holder h = Holder::unknown;
    if (::connect(s, reinterpret_cast<const sockaddr *>(&address), length) == 0) {
        ucred cred{};
        socklen_t size = sizeof cred;
        if (::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0)
            h = cred.uid == ::geteuid() ? Holder::same_user : Holder::other_user;
    }
    ::close(s);
    return h;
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
    if (!lock_in(settings.absolutePath(), QFile::encodeName(settings.fileName()))) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            lock_in(runtime, QFile::encodeName(settings.absoluteFilePath()));
    }
    if (!refused_ && name_taken(cl.use_global)) {
        refused_ = true;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

InstanceLock::~InstanceLock()
{
    knocks_.reset();
    if (name_fd_ >= 0)
        ::close(name_fd_);
    if (fd >= 0)
        ::close(fd); // drops the lock
}

bool InstanceLock::name_taken(bool global)
{
    sockaddr_un address{};
    const socklen_t length = nameOf(settings_file_, &address);
    // A start that finds the name taken just before its holder listens, or
    // whose knock finds the holder's queue full, looks again for a moment.
    const QDeadlineTimer deadline(1000);
    for (;;) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s < 0)
            return false; // no sockets here: the folder's lock alone decides
        if (::bind(s, reinterpret_cast<const sockaddr *>(&address), length) == 0 && ::listen(s, 64) == 0) {
            name_fd_ = s;
            // Every refused start knocks once; the knocks are taken in and
            // dropped, so the queue never fills.
            if (QCoreApplication::instance()) {
                knocks_ = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
                QObject::connect(knocks_.get(), &QSocketNotifier::activated, [s] {
                    int c;
                    while ((c = ::accept4(s, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
                        ::close(c);
                });
            }
            return false;
        }
        const int err = errno;
        ::close(s);
        if (err != EADDRINUSE)
            return false; // cannot be told here: the folder's lock alone decides
        switch (holderOf(address, length)) {
        case Holder::same_user:
            return true;
        case Holder::other_user:
            // Another user's program with this name: the same settings only
            // for "/global"; otherwise not this user's instance.
            return global;
        case Holder::unknown:
            if (deadline.hasExpired())
                return global;
            QThread::msleep(10);
            break;
        }
    }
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
