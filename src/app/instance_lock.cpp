#include "app/instance_lock.h"

#include "app/command_line.h"
#include "app/settings.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QStringList &args)
{
    const CommandLine cl = parseCommandLine(args);
    instance_ = cl.instance;
    settings_file_ = settingsWritePath(cl.use_global, cl.instance, paths::programBaseName(),
                                       paths::userAppDataFolder(), paths::globalAppDataFolder());
    // The settings folder is made at start-up anyway.
    QDir().mkpath(QFileInfo(settings_file_).absolutePath());
    if (lock_at(settings_file_ + QStringLiteral(".lock")))
        return;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return;
    const QByteArray key =
        QCryptographicHash::hash(settings_file_.toUtf8(), QCryptographicHash::Sha1).toHex();
    lock_at(runtime + u'/' + paths::programBaseName() + u'-' + QString::fromLatin1(key.left(16)) +
            QStringLiteral(".lock"));
}

InstanceLock::~InstanceLock()
{
    if (fd >= 0)
        ::close(fd); // drops the lock
}

bool InstanceLock::lock_at(const QString &path)
{
    // Close-on-exec: a converter or tool started from here must not keep
    // the lock after the program has ended.
    const int f = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (f < 0)
        return false;
    lock_file_ = path;
    int r;
    do
        r = ::flock(f, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        refused_ = errno == EWOULDBLOCK;
        ::close(f);
        return refused_;
    }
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
