// A rich-text file (a sequence step's text) as the reader takes it, and what
// the writer makes of that: read again, it gives the same text and formats.
#include "fuzz_link.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RtfDocument read = read_rtf(fuzz_bytes(data, size));
    FUZZ_CHECK(read_rtf(write_rtf(read)) == read);
    return 0;
}
