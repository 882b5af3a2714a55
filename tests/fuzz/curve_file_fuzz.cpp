// A curve file into the reference set and into the actual set, connected and
// not.
#include "fuzz_link.h"
#include "results/curve_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz_bytes(data, size);
    for (CurveTarget target : {CurveTarget::Reference, CurveTarget::Actual}) {
        CurveSets sets;
        int unit_type = 0;
        loadCurveData(bytes, sets, target, target == CurveTarget::Actual, unit_type);
    }
    return 0;
}
