#pragma once
// Running an outside tool and waiting for its end while the program keeps
// handling its events.
#include <QString>
#include <QStringList>

// Starts program (an absolute path, no shell) with args in working_folder,
// its output going to ours, and handles events every 50 ms until it ends.
// Returns its exit status, or -1 when it cannot be started or crashes.
int ExecAndWait(const QString &program, const QStringList &args, const QString &working_folder);
