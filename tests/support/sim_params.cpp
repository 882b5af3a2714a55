/*
 * Simulates the controller's parameter protocol over plain in-memory tables: the constructor and
 * complete() fill one table per program, one per step, and one each for calibration and basic
 * parameters, and answer() routes each command text by its first two letters to pg(), table_get()
 * or ps(). Reads format numbers and values as fixed-width upper-case hex. Writes change the same
 * tables, so a later read sees them. All answers are unframed texts that begin by echoing the
 * command's address fields.
 */
#include "support/sim_params.h"

#include <array>
#include <utility>

namespace {

// Gives v as exactly digits upper-case hex digits, zero-padded on the left. The mask keeps only
// the low 4*digits bits, so negatives come out in two's complement at that width: hex(-1, 8) is
// "FFFFFFFF" and hex(255, 4) is "00FF".
QByteArray hex(qint64 v, int digits)
{
    const quint64 bits = quint64(v) & ((quint64(1) << (4 * digits)) - 1);
    return QByteArray::number(bits, 16).toUpper().rightJustified(digits, '0');
}

// Reads len hex characters starting at at. Gives -1 when they are not hex or lie past the end,
// because mid() then returns an empty array and the parse fails. Callers use that -1 as "no such
// field".
int field(const QByteArray &cmd, int at, int len)
{
    bool ok = false;
    const int v = int(cmd.mid(at, len).toUInt(&ok, 16));
    return ok ? v : -1;
}

// 24 characters: the value, the lower limit and the upper limit, 8 hex digits each.
QByteArray values(const SimParam &p)
{
    return hex(p.value, 8) + hex(p.min, 8) + hex(p.max, 8);
}

// The table's parameter numbers, 4 hex digits each, in ascending order because QMap iterates by
// key.
QByteArray list(const SimParams::Table &t)
{
    QByteArray out;
    for (auto it = t.begin(); it != t.end(); ++it)
        out += hex(it.key(), 4);
    return out;
}

// Each number below 0xF0 gives 28 characters: its number followed by values(). A text number (0xF0
// and up) gives its number and its text cut or space-padded to 24 characters, but only when texts
// is set; otherwise it is left out entirely.
QByteArray records(const SimParams::Table &t, bool texts)
{
    QByteArray out;
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it.key() < 0xF0)
            out += hex(it.key(), 4) + values(*it);
        else if (texts)
            out += hex(it.key(), 4) + it->text.leftJustified(24, ' ', true);
    }
    return out;
}

} // namespace

SimParams::SimParams(int programs, int steps)
{
    for (int p = 0; p < programs; ++p) {
        Table t;
        // Every program starts with the same four numbers, and 0x01 and 0x04 are offset by the
        // program index so tests can tell programs apart. With steps 3, 0x00 holds 2, one less
        // than the step count.
        t[0x00] = {steps - 1, 0, 15, {}};
        t[0x01] = {10 + p, 0, 9999, {}};
        t[0x04] = {8000 + p, 0, 32000, {}};
        t[0xF0] = {0, 0, 0, "Program " + QByteArray::number(p + 1)};
        program.append(t);
        QList<Table> ss;
        for (int s = 0; s < steps; ++s) {
            Table st;
            st[0x00] = {1, 0, 8, {}};
            // Differs per program and per step: program index 1, step 2 holds 16000 + 100 + 2 =
            // 16102.
            st[0x03] = {16000 + 100 * p + s, 0, 32000, {}};
            st[0x07] = {3600, 0, 36000, {}};
            ss.append(st);
        }
        step.append(ss);
    }
    calib[0x00] = {32768, 0, 65535, {}};
    calib[0x05] = {20, 1, 9999, {}}; // 20 Nm nominal
    calib[0x06] = {128, 100, 160, {}};
    calib[0x07] = {0, 0, 5, {}};
    calib[0x17] = {1, 0, 1, {}};
    calib[0x1A] = {50, 0, 1000, {}};
    calib[0xF0] = {0, 0, 0, "SENSOR TYPE 20  "};
    calib[0xF1] = {0, 0, 0, "SN000001        "};
    basic[0x02] = {3, 0, 15, {}};
    basic[0x06] = {1, 0, 1, {}};
}

SimParams SimParams::complete(int programs, int steps)
{
    // Starts from the constructor's tables and adds to them. Assignments to numbers the
    // constructor already set replace those entries, such as step 0x00 below and basic 0x02.
    SimParams c(programs, steps);
    // A choice ranges over its design items: two for off/on, yes/no and the
    // like, nine for the OpenProtocol angle's steps and "Global", eight for
    // the step boxes' items; the step type has its nine types.
    for (int p = 0; p < programs; ++p) {
        Table &t = c.program[p];
        t[0x02] = {100, 0, 9999, {}};    // 10.0 s
        t[0x03] = {3600, 0, 360000, {}}; // 360.0 degrees
        t[0x05] = {3000, 0, 15000, {}};  // 300.0 rpm
        t[0x06] = {0, 0, 1, {}};
        t[0x07] = {0, 0, 1, {}};
        t[0x08] = {0, 0, 9999, {}}; // off
        t[0x09] = {8, 0, 8, {}};    // "Global"
        // Tightening (1), angle-controlled (2) and depth (5) steps in turn,
        // so that the step tabs show several layouts.
        static const int types[] = {1, 2, 5};
        for (int s = 0; s < steps; ++s) {
            Table &st = c.step[p][s];
            // Cycles through the three types by step index: steps 0, 1, 2, 3 get types 1, 2, 5, 1.
            st[0x00] = {types[s % 3], 0, 8, {}};
            st[0x01] = {2000, 0, 15000, {}}; // 200.0 rpm
            st[0x02] = {100, 0, 5000, {}};
            st[0x04] = {12800, 0, 32000, {}}; // 8 Nm of the 20 Nm sensor
            st[0x05] = {1600, -32000, 32000, {}};
            st[0x06] = {1600, 0, 32000, {}};
            st[0x08] = {900, 0, 36000, {}};
            st[0x0A] = {50, 0, 9999, {}};
            st[0x0B] = {1, 0, 9999, {}};
            st[0x0E] = {0, 0, 36000, {}};
            st[0x0F] = {3600, 0, 36000, {}};
            // Seven choice parameters, each ranging from 0 to 7; 0x09 starts at 1 and the others
            // at 0.
            for (int n : {0x09, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13})
                st[n] = {n == 0x09 ? 1 : 0, 0, 7, {}};
            st[0x14] = {0, 0, 3600, {}};
            st[0x15] = {16000, 0, 32000, {}};
            st[0x16] = {0, 0, 32000, {}};
            st[0x17] = {32000, 0, 32000, {}};
        }
    }

    Table &cal = c.calib;
    cal[0x01] = {32768, 0, 65535, {}};
    cal[0x02] = {0, -8388608, 8388607, {}};
    cal[0x03] = {12800, 0, 8388607, {}};
    cal[0x04] = {4096, 0, 65535, {}}; // an encoder: the angle views are offered
    cal[0x07] = {0, 0, 3, {}};
    cal[0x08] = {24, 0, 255, {}};
    cal[0x09] = {0, 0, 1, {}};
    cal[0x0A] = {0, 0, 1, {}};
    cal[0x0B] = {32768, 0, 65535, {}}; // 100 %
    cal[0x0C] = {0, 0, 10000, {}};
    cal[0x0E] = {0, 0, 1, {}};
    cal[0x10] = {200, 0, 65535, {}};
    cal[0x11] = {50, 0, 65535, {}};
    cal[0x12] = {10, 0, 65535, {}};
    cal[0x13] = {320, 0, 32000, {}};   // 0.2 Nm
    cal[0x14] = {100, 0, 15000, {}};   // 10.0 rpm
    cal[0x15] = {15000, 0, 15000, {}}; // 1500.0 rpm
    cal[0x16] = {0, 0, 3600, {}};
    cal[0x18] = {1, 0, 1, {}};
    cal[0x19] = {1000, 0, 65535, {}};
    cal[0x1B] = {0, 0, 1, {}};
    cal[0x1C] = {0, 0, 1, {}};
    cal[0x1D] = {10, 0, 100, {}};
    cal[0x1E] = {50, 0, 100, {}};
    cal[0x1F] = {300, 0, 3600, {}}; // 30.0 degrees
    cal[0x20] = {30, 0, 100, {}};
    cal[0x21] = {50, 0, 100, {}};

    Table &b = c.basic;
    b[0x00] = {0, 0, 1, {}};
    b[0x01] = {0, 0, 1, {}};
    // Replaces the constructor's {3, 0, 15}; the upper limit follows the program count, so with 4
    // programs it is 3.
    b[0x02] = {0, 0, programs - 1, {}}; // the hand button's program
    b[0x03] = {0, 0, 1, {}};
    b[0x04] = {1, 0, 1, {}};
    b[0x05] = {0, 0, 1, {}};
    b[0x07] = {0, 0, programs - 1, {}}; // the unscrew button's program
    b[0x50] = {1, 0, 1, {}};
    // Network: the controller's address, mask and gateway, the host that
    // takes live samples and results, and the three ports.
    const std::pair<int, std::array<int, 4>> addresses[] = {{0x20, {192, 168, 1, 50}},
                                                            {0x24, {255, 255, 255, 0}},
                                                            {0x28, {192, 168, 1, 1}},
                                                            {0x30, {192, 168, 1, 10}},
                                                            {0x40, {192, 168, 1, 10}}};
    // Each address takes four consecutive numbers, one byte each, starting at its first number:
    // 0x20..0x23 hold 192, 168, 1, 50.
    for (const auto &[first, bytes] : addresses)
        for (int i = 0; i < 4; ++i)
            b[first + i] = {bytes[size_t(i)], 0, 255, {}};
    b[0x2C] = {10001, 0, 65535, {}};
    b[0x34] = {9000, 0, 65535, {}};
    b[0x44] = {9001, 0, 65535, {}};
    return c;
}

QByteArray SimParams::pg(const QByteArray &cmd)
{
    // Layout of the command: "PG", then the program at 2, the step at 6 and the number at 10, each
    // 4 hex digits. The head echoes these 14 characters in front of every answer.
    const int p = field(cmd, 2, 4), s = field(cmd, 6, 4), n = field(cmd, 10, 4);
    const QByteArray head = cmd.left(14);
    // A program that is unknown or unparsable gets the bare head with no data.
    if (p < 0 || p >= program.size())
        return head;
    // Step FFFF addresses the program's own table. In it, number FFFF asks for the list of
    // numbers, FFFE for all records including the texts, and any other number for that single
    // parameter.
    if (s == 0xFFFF) {
        const Table &t = program[p];
        if (n == 0xFFFF)
            return head + list(t);
        if (n == 0xFFFE)
            return head + records(t, true);
        // A number the table lacks yields a default SimParam, so the answer is all zeros, or 24
        // spaces for a text number.
        const SimParam q = t.value(n);
        return n >= 0xF0 ? head + q.text.leftJustified(24, ' ', true) : head + values(q);
    }
    if (s < 0 || s >= step[p].size())
        return head;
    const Table &t = step[p][s];
    if (n == 0xFFFF)
        return head + list(t);
    // Step tables are read without texts, so their text numbers are left out of the records.
    if (n == 0xFFFE)
        return head + records(t, false);
    return head + values(t.value(n));
}

// Serves "CG" and "BG": the number sits at 2, and the 6-character head is echoed. A request for
// the number 0xFF gets the list of numbers. A text parameter here gets 16 characters, unlike the
// 24 of program texts.
QByteArray SimParams::table_get(const QByteArray &cmd, Table &t)
{
    const int n = field(cmd, 2, 4);
    const QByteArray head = cmd.left(6);
    if (n == 0xFF)
        return head + list(t);
    const SimParam q = t.value(n);
    return n >= 0xF0 ? head + q.text.leftJustified(16, ' ', true) : head + values(q);
}

// A bulk write: records of a number (H4) and a value (H8) or, for a text
// parameter of a program, its 24 characters. Numbers the controller does
// not know are skipped.
void SimParams::bulk(const QByteArray &records, Table &t, bool texts)
{
    // Value records take 12 characters (4 + 8) and text records 28 (4 + 24). Example: "0001"
    // "0000000A" sets parameter 1 to 10, if parameter 1 exists.
    int at = 0;
    while (at + 4 <= records.size()) {
        const int n = field(records, at, 4);
        const bool text = texts && n >= 0xF0;
        const int len = text ? 24 : 8;
        // Stops at the first record whose number does not parse or that runs past the end; the
        // records before it stay written.
        if (n < 0 || at + 4 + len > records.size())
            return;
        if (t.contains(n)) {
            if (text)
                t[n].text = records.mid(at + 4, len);
            else
                t[n].value = qint32(records.mid(at + 4, len).toUInt(nullptr, 16));
        }
        at += 4 + len;
    }
}

std::optional<QByteArray> SimParams::ps(const QByteArray &cmd)
{
    const QByteArray kind = cmd.left(2);
    if (kind == "PS") {
        // Uses the same address layout as "PG". An unknown program gets the answer "a"; every
        // other "PS" gets "A".
        const int p = field(cmd, 2, 4), s = field(cmd, 6, 4), n = field(cmd, 10, 4);
        if (p < 0 || p >= program.size())
            return QByteArray("a");
        // Step FFFF selects the program table. An out-of-range step gives no table, so nothing is
        // written, yet the answer is still "A".
        Table *t = s == 0xFFFF ? &program[p] : (s >= 0 && s < step[p].size() ? &step[p][s] : nullptr);
        // Bulk writes to the program table also take texts; bulk writes to step tables do not.
        if (t && n == 0xFFFF)
            bulk(cmd.mid(14), *t, s == 0xFFFF);
        else if (t && n >= 0xF0)
            (*t)[n].text = cmd.mid(14);
        else if (t)
            (*t)[n].value = qint32(cmd.mid(14, 8).toUInt(nullptr, 16));
        return QByteArray("A");
    }
    // Any kind other than "BS" writes the calibration table; answer() lets only "CS" get here that
    // way.
    Table &t = kind == "BS" ? basic : calib;
    const int n = field(cmd, 2, 4);
    // The number sits at 2 and the data starts at 6. Bulk records here never carry texts. Every
    // write of this kind is answered "A".
    if (n == 0xFFFF)
        bulk(cmd.mid(6), t, false);
    else if (n >= 0xF0)
        t[n].text = cmd.mid(6);
    else
        t[n].value = qint32(cmd.mid(6, 8).toUInt(nullptr, 16));
    return QByteArray("A");
}

// Commands whose first two letters match none of the six kinds get nullopt, which leaves them to
// whoever else answers.
std::optional<QByteArray> SimParams::answer(const QByteArray &command)
{
    const QByteArray kind = command.left(2);
    if (kind == "PG")
        return pg(command);
    if (kind == "CG")
        return table_get(command, calib);
    if (kind == "BG")
        return table_get(command, basic);
    if (kind == "PS" || kind == "BS" || kind == "CS")
        return ps(command);
    return std::nullopt;
}
