#include "link/converter_runs.h"

#include "link/converter_launch.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace {

// The converter writes one line on failure, and a line for each kind of
// damage it found; more than this is not its lines.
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
    const QString log = args.value(0);
    connect(p, &QProcess::finished, this, [this, p, log](int exit_code, QProcess::ExitStatus status) {
        const bool converted = status == QProcess::NormalExit && exit_code == 0;
        if (!converted) {
            ended(p, false, failure_cause(*p, exit_code, status), log, {});
            return;
        }
        ended(p, true, {}, log, read_damage_lines(QString::fromLocal8Bit(p->read(max_cause_bytes))));
    });
    connect(p, &QProcess::errorOccurred, this, [this, p, log](QProcess::ProcessError error) {
        // A crash or a lost pipe still ends in finished(); only a program
        // that never ran ends here.
        if (error == QProcess::FailedToStart)
            ended(p, false, p->program() + QStringLiteral(": ") + p->errorString(), log, {});
    });
    ++running_;
    p->start();
    return true;
}

void ConverterRuns::ended(QProcess *process, bool converted, const QString &cause, const QString &log,
                          const log_damage &damage)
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
    if (converted && short_to_tell(log, damage, QDate::currentDate()))
        reports->converter_short(log, damage);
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

bool ConverterRuns::short_to_tell(const QString &log, const log_damage &damage, QDate day)
{
    if (!damage.any())
        return false;
    // A log is converted after every result: what is wrong with it stays
    // wrong, and is heard of once that day.
    const QString key = log + u'\n' + day.toString(Qt::ISODate);
    if (short_told_.contains(key))
        return false;
    short_told_.insert(key);
    return true;
}
