// Bytes from the controller as they arrive: cut into pieces (the first byte
// says how long), each piece appended to a receive buffer and split as the
// 5 ms tick does. Whatever comes, the buffer keeps at most one frame after
// its last start byte.
#include "fuzz_link.h"
#include "link/frames.h"
#include "link/splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = data[0] % 64 + 1;
    const QByteArray bytes = fuzz_bytes(data + 1, size - 1);
    static FuzzLink *f = nullptr; // one program run: state carries over, as it does
    if (!f || f->table.result_count() > 1000) {
        delete f;
        f = new FuzzLink;
    }
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        f->link.inbuffer += bytes.mid(at, piece);
        split_buffer(f->link, &LinkState::inbuffer);
    }
    for (int tick = 0; tick < 40 && !f->link.inbuffer.isEmpty(); ++tick)
        split_buffer(f->link, &LinkState::inbuffer);
    FUZZ_CHECK(f->link.inbuffer.size() <= frames::MAX_FRAME);
    f->link.inbuffer.clear();
    return 0;
}
