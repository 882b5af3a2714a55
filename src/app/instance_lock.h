#pragma once
// One program per instance. Two copies started with the same instance (the
// same settings file) would share that file and its daily result logs, and
// the one closing last would write its settings and kept result lines over
// the other's; so the first copy holds a lock and a second start of the
// same instance is refused.
//
// The lock is held on the folder of the settings file, not on a file in
// it: a lock file can be removed while the first copy runs, and a second
// copy would then make a new one and lock that. The folder is opened
// read-only, so a read-only settings folder locks all the same. Several
// instances share the folder, so each one holds a shared lock on one byte
// of it, at an offset named after its settings file; a starting copy takes
// its byte and then asks whether anyone else holds it, while an exclusive
// flock() of the folder keeps two starts from doing so at the same moment.
// The system drops both the moment the process ends, however it ends (a
// crash, SIGKILL), so a lock left by a crashed program never blocks the
// next start and nothing has to judge whether a lock is stale.
//
// A folder can be moved away and made anew under a running copy (a backup
// restored, a settings reset); the new folder has no lock, yet a second
// copy would share the first one's files by name. So the first copy also
// holds a name among the system's abstract sockets, made from the settings
// file's path, which no folder can take away; a start finds it taken and is
// refused. Only a holder of the same user counts, but for "/global", whose
// settings all users share.
//
// Where the settings folder cannot be made or locked (an all-users folder
// without rights, a network file system without locks), the same is done in
// the user's runtime folder, keyed by the settings file's whole path.
// Without either, the program starts unlocked, as before: there is then no
// folder in which a second copy could write over the first one's settings.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;

class InstanceLock {
public:
    // args: the command-line arguments after the program name ("/i:<name>",
    // "/global"). Takes the lock at once.
    explicit InstanceLock(const QStringList &args);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Another running program holds this instance.
    bool refused() const { return refused_; }
    QString instance() const { return instance_; }
    QString settings_file() const { return settings_file_; }
    // The folder whose lock decided it; empty when no folder could be used.
    QString lock_folder() const { return lock_folder_; }

private:
    // Locks key's byte of folder; true when that decides it: the lock is
    // ours, or another program holds it. False when the folder cannot be
    // used.
    bool lock_in(const QString &folder, const QByteArray &key);
    // Holds the instance's socket name; true when another program holds it.
    bool name_taken(bool global);

    QString instance_;
    QString settings_file_;
    QString lock_folder_;
    int fd = -1;
    int name_fd_ = -1;
    std::unique_ptr<QSocketNotifier> knocks_;
    bool refused_ = false;
};

// The refusal: names the instance and its settings file and points to
// "/i:<name>" for a second station.
QString instance_refusal_text(const QString &program, const QString &instance, const QString &settings_file);
