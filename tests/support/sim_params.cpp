#include "support/sim_params.h"

namespace {

QByteArray hex(qint64 v, int digits)
{
    const quint64 bits = quint64(v) & ((quint64(1) << (4 * digits)) - 1);
    return QByteArray::number(bits, 16).toUpper().rightJustified(digits, '0');
}

int field(const QByteArray &cmd, int at, int len)
{
    bool ok = false;
    const int v = int(cmd.mid(at, len).toUInt(&ok, 16));
    return ok ? v : -1;
}

QByteArray values(const SimParam &p)
{
    return hex(p.value, 8) + hex(p.min, 8) + hex(p.max, 8);
}

QByteArray list(const SimParams::Table &t)
{
    QByteArray out;
    for (auto it = t.begin(); it != t.end(); ++it)
        out += hex(it.key(), 4);
    return out;
}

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
        t[0x00] = {steps - 1, 0, 15, {}};
        t[0x01] = {10 + p, 0, 9999, {}};
        t[0x04] = {8000 + p, 0, 32000, {}};
        t[0xF0] = {0, 0, 0, "Program " + QByteArray::number(p + 1)};
        program.append(t);
        QList<Table> ss;
        for (int s = 0; s < steps; ++s) {
            Table st;
            st[0x00] = {1, 0, 8, {}};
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

QByteArray SimParams::pg(const QByteArray &cmd)
{
    const int p = field(cmd, 2, 4), s = field(cmd, 6, 4), n = field(cmd, 10, 4);
    const QByteArray head = cmd.left(14);
    if (p < 0 || p >= program.size())
        return head;
    if (s == 0xFFFF) {
        const Table &t = program[p];
        if (n == 0xFFFF)
            return head + list(t);
        if (n == 0xFFFE)
            return head + records(t, true);
        const SimParam q = t.value(n);
        return n >= 0xF0 ? head + q.text.leftJustified(24, ' ', true) : head + values(q);
    }
    if (s < 0 || s >= step[p].size())
        return head;
    const Table &t = step[p][s];
    if (n == 0xFFFF)
        return head + list(t);
    if (n == 0xFFFE)
        return head + records(t, false);
    return head + values(t.value(n));
}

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
    int at = 0;
    while (at + 4 <= records.size()) {
        const int n = field(records, at, 4);
        const bool text = texts && n >= 0xF0;
        const int len = text ? 24 : 8;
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
        const int p = field(cmd, 2, 4), s = field(cmd, 6, 4), n = field(cmd, 10, 4);
        if (p < 0 || p >= program.size())
            return QByteArray("a");
        Table *t = s == 0xFFFF ? &program[p] : (s >= 0 && s < step[p].size() ? &step[p][s] : nullptr);
        if (t && n == 0xFFFF)
            bulk(cmd.mid(14), *t, s == 0xFFFF);
        else if (t && n >= 0xF0)
            (*t)[n].text = cmd.mid(14);
        else if (t)
            (*t)[n].value = qint32(cmd.mid(14, 8).toUInt(nullptr, 16));
        return QByteArray("A");
    }
    Table &t = kind == "BS" ? basic : calib;
    const int n = field(cmd, 2, 4);
    if (n == 0xFFFF)
        bulk(cmd.mid(6), t, false);
    else if (n >= 0xF0)
        t[n].text = cmd.mid(6);
    else
        t[n].value = qint32(cmd.mid(6, 8).toUInt(nullptr, 16));
    return QByteArray("A");
}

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
