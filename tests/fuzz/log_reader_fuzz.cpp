// A daily result log as the converter reads it.
#include "converter/log_reader.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    logconv::readLog(fuzz_bytes(data, size));
    return 0;
}
