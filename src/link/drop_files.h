#pragma once
// Files other programs drop into the user's documents folder to talk to us,
// and the automatic saving of each finished curve.
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

struct DropFileIo {
    int digital_in_changed = 0; // bits 0..7 come from "sp_din_trig.str"
    int digital_out = 0;        // written to "sp_dout_trig.str"
    bool refresh_required = false;
    // Drop files skipped as if absent (not a regular file, or larger than
    // 64 KiB), said once each in notes until they are usable or gone again.
    QSet<QString> skipped_told;
    QStringList notes; // for the protocol monitor; the caller empties it
};

// One exchange in folder (the documents folder; nothing happens when it is
// empty or missing). scanned gets the first line of "sp_scan.str". Only
// regular files of at most 64 KiB are read, and no open ever waits.
void exchange_drop_files(const QString &folder, DropFileIo &io,
                         const std::function<void(const QString &)> &scanned);

// First line of "sp_din_trig.str" as a whole number: decimal, or hex after
// "$" or "0x"; the leading digits count, 0 when there are none.
int dropFileNumber(const QString &line);

// Names of automatically saved curves. Parts that come from outside (serial
// numbers, scanned identifiers) cannot leave the folder.
QString autoCurveName(const QString &folder, const QString &serial, const QDateTime &now);
QString sequenceCurveName(const QString &folder, const QString &first_id, const QString &screwdriver_serial,
                          int seq_step, const QDateTime &step_time);

struct AutoSaveContext {
    QString auto_save_graph_path;
    QString serial; // caption of the sensor serial label
    bool seq_started = false;
    bool seq_result_received = false;
    QString first_id;
    QString screwdriver_serial;
    int seq_step = 0;
    QDateTime step_time;
    QDateTime now;
};

struct AutoSaveFlags {
    bool save_graph_required = false;
    bool seq_graph_saved = false;
    bool graph_on = false;
};

// Writes the actual set as a new file under the given name (a numbered one
// when a file has that name); false with the reason in *error when it could
// not.
using CurveSaver = std::function<bool(const QString &name, QString *error)>;

// What one call's automatic curve save did.
struct AutoSaved {
    bool tried = false; // a curve was due: written, or it could not be
    QString folder;     // the folder auto_save_graph_path stands for
    QString error;      // why it could not be written; empty when it was
};

// One transmitter call's automatic curve save. A curve that cannot be
// written is not asked for again: recording goes on with the next rundown.
AutoSaved auto_save_curve(AutoSaveFlags &flags, const AutoSaveContext &ctx, const CurveSaver &save);
// The same with the context made only when a save is due: asked on every
// transmitter call, and at rest none is.
AutoSaved auto_save_curve(AutoSaveFlags &flags, const std::function<AutoSaveContext()> &context,
                          const CurveSaver &save);

// The data-drop alarm is due (missed samples with recording on, not yet shown).
bool datadrop_alarm_due(int err_count, bool graph_on, bool datadrop_shown);
