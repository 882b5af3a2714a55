// One status answer "RR" through its parser, with the unit state and
// program names that earlier answers left.
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzLink f;
    f.parse_results_cmd(fuzz_bytes(data, size));
    return 0;
}
