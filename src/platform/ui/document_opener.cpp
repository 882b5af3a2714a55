#include "platform/ui/document_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

DocumentOpener::~DocumentOpener()
{
    // An opener that waits for the program it started (xdg-open does on a
    // desktop it does not know) is ended with us; the program stays open.
    for (QProcess *p : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        p->disconnect(this);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(1000);
        }
    }
}

void DocumentOpener::open(const QString &path, std::function<void(Failure)> failed)
{
    if (!QFileInfo(path).isFile()) {
        failed(Failure::missing);
        return;
    }
    // The desktop services hand a file to xdg-open without waiting for its
    // answer, so a type no program handles fails unseen; run it ourselves
    // and read its exit status. Without it the services may know another way.
    const QString xdg_open = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdg_open.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            failed(Failure::not_opened);
        return;
    }
    auto *p = new QProcess(this);
    // Its complaint goes into our message, not onto a console nobody reads.
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    connect(p, &QProcess::finished, this, [p, failed](int exit_code, QProcess::ExitStatus status) {
        p->deleteLater();
        if (status != QProcess::NormalExit || exit_code != 0)
            failed(Failure::not_opened);
    });
    connect(p, &QProcess::errorOccurred, this, [p, failed](QProcess::ProcessError error) {
        // A crash still ends in finished(); only an opener that never ran ends here.
        if (error != QProcess::FailedToStart)
            return;
        p->deleteLater();
        failed(Failure::not_opened);
    });
    p->start(xdg_open, {path});
}
