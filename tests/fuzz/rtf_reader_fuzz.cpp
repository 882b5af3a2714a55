// A rich-text file (a sequence step's text) as the reader takes it.
#include "fuzz_link.h"
#include "platform/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    read_rtf(fuzz_bytes(data, size));
    return 0;
}
