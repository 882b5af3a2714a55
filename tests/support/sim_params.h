#pragma once
// The parameter store of the simulated controller: programs with their
// steps, calibration and basic parameters, answering the parameter requests
// "PG", "CG", "BG" and taking the writes "PS", "BS", "CS" as the controller
// does, single values and bulk writes ("PS" pppp FFFF FFFF, "PS" pppp ssss
// FFFF, "BSFFFF" followed by records). answer() takes a command text (no framing) and gives the answer text
// (no framing), or nothing for commands it does not handle.
#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

struct SimParam {
    qint32 value = 0, min = 0, max = 0;
    QByteArray text; // text parameters (F0..FE)
};

class SimParams {
public:
    using Table = QMap<int, SimParam>;

    // `programs` programs of `steps` steps, each with the same parameter
    // numbers; filled with distinct values so tests can tell them apart.
    SimParams(int programs, int steps);
    // A controller as a real one describes itself: every parameter that the
    // parameter pages have a box for, with a working value and the limits
    // of its range (a choice from 0 to its last item). The demo runs on it.
    static SimParams complete(int programs, int steps);

    QList<Table> program;     // per program
    QList<QList<Table>> step; // per program, per step
    Table calib;
    Table basic;

    std::optional<QByteArray> answer(const QByteArray &command);

private:
    QByteArray pg(const QByteArray &cmd);
    QByteArray table_get(const QByteArray &cmd, Table &t);
    std::optional<QByteArray> ps(const QByteArray &cmd);
    static void bulk(const QByteArray &records, Table &t, bool texts);
};
