#pragma once
// One program per instance. Two copies started with the same instance (the
// same settings file) would share that file and its daily result logs, and
// the one closing last would write its settings over the other's; so the
// first copy holds a lock and a second start of the same instance is
// refused.
//
// The lock is flock() on a file beside the settings file ("<settings
// file>.lock"): the system drops it the moment the process ends, however it
// ends (a crash, SIGKILL), so a lock left by a crashed program never blocks
// the next start and nothing has to judge whether a lock is stale (as a
// lock file holding a process id would, which a reused id can fool). Where
// the settings folder cannot be written (an all-users folder without
// rights), the lock lives in the user's runtime folder, named after the
// settings file. Without either, the program starts unlocked, as before.
#include <QString>
#include <QStringList>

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
    QString lock_file() const { return lock_file_; }

private:
    // Locks path; true when that decides it: the lock is ours, or another
    // program holds it. False when the file cannot be used.
    bool lock_at(const QString &path);

    QString instance_;
    QString settings_file_;
    QString lock_file_;
    int fd = -1;
    bool refused_ = false;
};

// The refusal: names the instance and its settings file and points to
// "/i:<name>" for a second station.
QString instance_refusal_text(const QString &program, const QString &instance, const QString &settings_file);
