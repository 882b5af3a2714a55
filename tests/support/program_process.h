#pragma once
// The real main program run as a child process for end-to-end tests.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

// Starts spindora_QX offscreen with HOME and the XDG folders pointed into
// home, so it reads and writes nothing outside it; its stderr goes to ours.
// A display (":N") runs it on that X server instead.
void startProgramIn(QProcess &proc, const QString &home, const QStringList &args,
                    const QString &display = QString());

} // namespace testing_support
