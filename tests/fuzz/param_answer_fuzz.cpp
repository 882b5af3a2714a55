// Parameter answers ("PG", "CG", "BG", split at each end byte) into the
// tables, then the torques and units that the calibration values give.
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzLink f;
    for (const QByteArray &frame : fuzz_bytes(data, size).split('\x03'))
        parse_stx_dataset(f.link, frame + '\x03');
    UnitState &u = f.params.units;
    for (int unit = 1; unit <= 8; ++unit) {
        u.select_unit(unit);
        u.get_torque_string(32000);
        u.get_torque_string_value(12.5);
    }
    return 0;
}
