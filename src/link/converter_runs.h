#pragma once
// The log converters started after logged results, each watched to its end,
// so that a conversion that fails is seen: a workbook whose template was
// renamed or whose folder is gone would otherwise silently stop following
// the daily result log. The converter says why on its error output; the
// window is told once per cause, and again only after a conversion went
// through in between; that conversion is told too, so that the window's
// notice does not outlast the fault. A conversion that went through but
// left lines of the log out, or cells empty that it could not read, makes a
// workbook that looks whole and is not: the converter says so on its error
// output too, and that is told once per log and day, not after every
// result. Nobody waits for a run: its end arrives as an event.
#include "app/unwired.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QProcess;

class ConverterRuns : public QObject {
    Q_OBJECT
public:
    // How long the window's end waits for conversions still running before
    // they are stopped (their workbook stays as it was: it is only ever
    // replaced whole).
    static constexpr int CLOSE_WAIT_MS = 5000;

    ConverterRuns() = default;
    ~ConverterRuns() override;

    // Where a failure is told.
    ConverterReports *reports = &unwired();

    // Starts program_folder/spindora_logconv with args, in program_folder.
    // True when the start was asked for; a program that cannot be started is
    // told like a failed conversion.
    bool start(const QString &program_folder, const QStringList &args);

    // Runs not ended yet.
    int running() const { return running_; }

    // The cause of a run's end that the user is to hear of: empty for a
    // conversion that went through and for a cause already told since the
    // last one that did.
    QString cause_to_tell(bool converted, const QString &cause);

    // Whether the damage the converter found in log is to be told on day:
    // once per log and day.
    bool short_to_tell(const QString &log, const log_damage &damage, QDate day);

private:
    void ended(QProcess *process, bool converted, const QString &cause, const QString &log,
               const log_damage &damage);

    int running_ = 0;
    QString told_;
    QSet<QString> short_told_; // log and day, for each told
};
