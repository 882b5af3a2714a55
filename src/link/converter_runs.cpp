#include "link/converter_runs.h"

#include "link/converter_launch.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace {

// The converter writes one line on failure; more than this is not its line.
constexpr qint64 max_cause_bytes = 4096;

QString failure_cause(QProcess &p, int exit_code, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit)
        return p.program() + QStringLiteral(": ") + p.errorString();
    const QString said = QString::fromLocal8Bit(p.read(max_cause_bytes)).trimmed();
    return said.isEmpty() ? p.program() + QStringLiteral(": exit status %1").arg(exit_code) : said;
}

} // namespace

ConverterRuns::~ConverterRuns()
{
    // The window is going: nothing more is told. Conversions in flight get a
    // moment to finish before the processes are stopped with their objects.
    const QDeadlineTimer deadline(CLOSE_WAIT_MS);
    for (QProcess *p : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        p->disconnect(this);
        if (p->state() != QProcess::NotRunning)
            p->waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool ConverterRuns::start(const QString &program_folder, const QStringList &args)
{
    auto *p = new QProcess(this);
    p->setProgram(program_folder + u'/' + QString::fromLatin1(converter_launch::program_name));
    p->setArguments(args);
    p->setWorkingDirectory(program_folder);
    // Its caption line is for a console; only the error output is read.
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setReadChannel(QProcess::StandardError);
    connect(p, &QProcess::finished, this, [this, p](int exit_code, QProcess::ExitStatus status) {
        const bool converted = status == QProcess::NormalExit && exit_code == 0;
        ended(p, converted, converted ? QString() : failure_cause(*p, exit_code, status));
    });
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError error) {
        // A crash or a lost pipe still ends in finished(); only a program
        // that never ran ends here.
        if (error == QProcess::FailedToStart)
            ended(p, false, p->program() + QStringLiteral(": ") + p->errorString());
    });
    ++running_;
    p->start();
    return true;
}

void ConverterRuns::ended(QProcess *process, bool converted, const QString &cause)
{
    --running_;
    process->disconnect(this);
    process->deleteLater();
    const bool failure_told = !told_.isEmpty();
    const QString tell = cause_to_tell(converted, cause);
    if (!tell.isEmpty())
        reports->converter_failed(tell);
    else if (converted && failure_told)
        reports->converter_recovered();
}

QString ConverterRuns::cause_to_tell(bool converted, const QString &cause)
{
    if (converted) {
        told_.clear();
        return {};
    }
    if (cause == told_)
        return {};
    told_ = cause;
    return cause;
}
