#include "link/splitter.h"

#include "link/answer_parser.h"
#include "link/frames.h"
#include "link/link_reports.h"

namespace {

constexpr int MAX_PASSES = 31;

} // namespace

QByteArray parse_string(LinkState &s, const QByteArray &buffer)
{
    const qsizetype n = buffer.size();
    const char *d = buffer.constData();
    qsizetype base = 0; // start of the rest; everything before it is cut off
    qsizetype stx = -1, ack = -1, so = -1;
    int passes = 0;

    for (qsizetype i = 0; i < n && passes < MAX_PASSES; ++i) {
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
    return buffer.mid(base);
}

void split_buffer(LinkState &s, QByteArray LinkState::*buffer)
{
    if ((s.*buffer).isEmpty())
        return;
    QByteArray work;
    work.swap(s.*buffer);
    QByteArray rest = parse_string(s, work);
    rest.append(s.*buffer);
    (s.*buffer).swap(rest);
}
