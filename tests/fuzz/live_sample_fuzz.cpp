// Live samples in a row (split at each end byte), into the curve sets, with
// the recording state carried from one sample to the next.
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LiveSampleState live;
    live.rot_speed_samples = size > 0 ? data[0] : 2;
    CurveRecording rec;
    rec.graph_on = true;
    CurveSets sets;
    for (const QByteArray &frame : fuzz_bytes(data, size).split('\x08'))
        parse_live_sample(frame + '\x08', live, rec, sets);
    return 0;
}
