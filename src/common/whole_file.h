#pragma once
// Files written whole: a reader never sees half a file, a write that the
// disk did not take leaves the old file as it was and says so, and a write
// reported done has reached the medium (it survives a power cut).
#include <QByteArray>
#include <QString>

// How far a write must have gone before it counts as done.
enum class WholeFileSync {
    // On the medium, the folder's new entry too: settings, results, curves,
    // exports, every file a user keeps.
    durable,
    // Every byte taken by the system and the file in place, without waiting
    // for the medium: a small exchange file rewritten every few ticks, where
    // waiting for the disk would hold the controller link up and a power cut
    // makes the file moot anyway.
    taken,
};

// Writes data to path through a temporary file beside it and a rename,
// making the file's folder first when it is missing. A symbolic link to a
// file keeps pointing at it: the file it names is replaced. False when it
// failed, with the system's reason in *error; path is then as it was.
bool writeWholeFile(const QString &path, const QByteArray &data, QString *error = nullptr,
                    WholeFileSync sync = WholeFileSync::durable);

// Puts a file that another writer finished beside path (on the same file
// system) in its place, durably as writeWholeFile does. On failure temp is
// removed, path is as it was and *error holds the reason.
bool replaceWithWholeFile(const QString &temp, const QString &path, QString *error = nullptr);

// Makes the name path was just given in its folder (by a rename or a link)
// durable, as writeWholeFile does after its rename. False with the reason
// when the medium did not take it.
bool syncFolderOf(const QString &path, QString *error = nullptr);

// Reads path whole when it is a regular file (or a link to one). Anything
// else at the name (a named pipe, a device, a folder) is not opened, so a
// reader never waits on it nor sets a device going. False when it could
// not be read, with the reason in *error.
bool readWholeFile(const QString &path, QByteArray *data, QString *error = nullptr);
