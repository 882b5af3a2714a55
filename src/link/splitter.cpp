#include "link/splitter.h"

#include "link/answer_parser.h"
#include "link/frames.h"
#include "link/link_reports.h"

namespace {

constexpr int MAX_PASSES = 31;

bool is_start(char c)
{
    return c == frames::STX || c == frames::ACK || c == frames::SO;
}

} // namespace

SplitRest split_frames(LinkState &s, QByteArray buffer, qsizetype scanned)
{
    const qsizetype n = buffer.size();
    const char *d = buffer.constData();
    // A rest from the call before begins with the start byte still open;
    // anything else (the buffer changed meanwhile) is scanned from the start.
    if (scanned < 0 || scanned > n || (scanned > 0 && !is_start(d[0])))
        scanned = 0;
    qsizetype base = 0; // start of the rest; everything before it is cut off
    qsizetype stx = -1, ack = -1, so = -1;
    if (scanned > 0) {
        stx = d[0] == frames::STX ? 0 : -1;
        ack = d[0] == frames::ACK ? 0 : -1;
        so = d[0] == frames::SO ? 0 : -1;
    }
    int passes = 0;

    qsizetype i = scanned;
    for (; i < n && passes < MAX_PASSES; ++i) {
        switch (d[i]) {
        case frames::STX:
            stx = i, ack = -1, so = -1;
            break;
        case frames::ACK:
            ack = i, stx = -1, so = -1;
            break;
        case frames::SO:
            so = i, stx = -1, ack = -1;
            break;
        case frames::SI:
            if (so >= 0)
                s.results->parse_result_dataset(buffer.mid(so, i - so + 1));
            base = i + 1;
            stx = ack = so = -1;
            break;
        case frames::ETX:
            if (stx >= 0) {
                const QByteArray frame = buffer.mid(stx, i - stx + 1);
                parse_stx_dataset(s, frame);
                s.stxdataset_received = true;
                if (s.reports->monitoring())
                    s.reports->monitor("< " + frame);
            }
            base = i + 1;
            stx = ack = so = -1;
            ++passes;
            break;
        case frames::BS:
            if (ack >= 0)
                s.curves->graph_sample(buffer.mid(ack, i - ack + 1));
            base = i + 1;
            stx = ack = so = -1;
            ++passes;
            break;
        default:
            break;
        }
    }
    s.curves->show_live_sample_error();

    if (i < n) { // stopped after the 31st frame: the rest is still unseen
        // Cutting the front off an unshared array only moves its start.
        buffer.remove(0, base);
        return {std::move(buffer), 0};
    }
    const qsizetype open = std::max({stx, ack, so});
    if (open < 0 || n - open > frames::MAX_FRAME)
        return {};
    return {buffer.mid(open), n - open};
}

QByteArray parse_string(LinkState &s, const QByteArray &buffer)
{
    return split_frames(s, buffer).rest;
}

void split_buffer(LinkState &s, ReceiveBuffer LinkState::*buffer)
{
    ReceiveBuffer &b = s.*buffer;
    if (b.isEmpty())
        return;
    const qsizetype scanned = b.scanned();
    SplitRest rest = split_frames(s, b.take(), scanned);
    b.put_back(std::move(rest.rest), rest.scanned);
}
