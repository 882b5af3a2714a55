#include "link/param_stepping.h"

#include "link/param_format.h"

namespace {

// Counts until the torque text changes. Without a known nominal every text
// is empty and would never change, so the value moves by one count.
int32_t torque_step(const UnitState &units, const Param_t &p, bool up)
{
    const int32_t limit = up ? p.max : p.min;
    int64_t v = p.Value;
    if (up ? v >= limit : v <= limit)
        return p.Value;
    const QString start = units.get_torque_string(p.Value);
    if (!units.nominal_known())
        return int32_t(up ? v + 1 : v - 1);
    do {
        v += up ? 1 : -1;
    } while (v != limit && units.get_torque_string(int32_t(v)) == start);
    return int32_t(v);
}

} // namespace

void step_param(ParamState &s, const ParamAddress &a, bool up)
{
    ParamTable *table = s.table(a.kind, a.step);
    if (!table || a.number < 0 || a.number >= PARAM_COUNT)
        return;
    Param_t &p = (*table)[size_t(a.number)];
    const int code = param_format_code(a.kind, a.number);
    if (code == 1 || code == 8)
        p.Value = torque_step(s.units, p, up);
    else if (up && p.Value < p.max)
        ++p.Value;
    else if (!up && p.Value > p.min)
        --p.Value;
    s.write_back_due = true;
    s.refresh_required = true;
}

int repeat_wait_ms(int steps_made)
{
    int wait = 300;
    for (int k = 5; k <= steps_made && wait > 2; ++k)
        wait /= 2;
    return wait;
}
