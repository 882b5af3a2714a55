#pragma once
// A stand-in for the maker's boot-loader tool "sq_boot": a shell script
// that records every run and exits as told, and after a successful final
// run ("-a ...") may take the sensor off the devices list for a while, as a
// sensor that restarts with new firmware does.
#include <QByteArray>
#include <QList>
#include <QString>

struct BootTool {
    QString folder;        // where the script is written, as "sq_boot"
    QList<int> exit_codes; // per run; runs beyond the list exit with 0
    // The devices file (SPINDORA_DEVICES). Empty: left alone. Otherwise a
    // successful "-a" run empties it and, after away_ms, writes back.
    QString devices;
    int away_ms = 300;
    QByteArray back; // the lines written back; null: what the file held

    // Writes the script; false when it cannot be written.
    bool write() const;
    // One line per run: "<working folder>|<arguments>".
    QList<QByteArray> runs() const;
    // When each run started, in milliseconds since the epoch.
    QList<qint64> run_times() const;
    QString path() const { return folder + "/sq_boot"; }

private:
    QString log() const { return folder + "/sq_boot.log"; }
};
