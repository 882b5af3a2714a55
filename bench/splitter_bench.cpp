// Splitter throughput: a mixed stream of live samples, answers and result
// frames pushed through parse_string the way the 5 ms tick does (one call per
// tick, at most 31 answers and live samples per call), against the wire.
#include "app/unwired.h"
#include "link/frames.h"
#include "link/splitter.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

QByteArray field(double v, int width)
{
    return QByteArray::number(v, 'f', 3).rightJustified(width, ' ', true);
}

QByteArray live_sample(int i)
{
    QByteArray f(1, frames::ACK);
    f += "0" + field(i * 0.01, 10) + field(0, 10) + QByteArray::number(i * 0.5, 'f', 2).rightJustified(11) +
         "1" + "      " + frames::hex(i, 4) + field(300, 10) + field(55.5, 11) + " 1" + "----------" +
         "----------";
    f += frames::BS;
    return f;
}

QByteArray status_answer()
{
    QByteArray text = "RR" + QByteArray(455, '0');
    return QByteArray(1, frames::STX) + text + frames::hex(frames::checksum(text), 2) + frames::ETX;
}

QByteArray result_frame()
{
    return QByteArray(1, frames::SO) + "A" + QByteArray(307, '1') + frames::SI;
}

struct Stream {
    QByteArray bytes;
    int frames = 0;
};

// One second of a busy controller: 2000 live samples, 100 answers (the
// poll's pace of one command every 10 ms), one result frame.
Stream one_second()
{
    Stream s;
    for (int i = 0; i < 2000; ++i) {
        s.bytes += live_sample(i);
        ++s.frames;
        if (i % 20 == 0) {
            s.bytes += status_answer();
            ++s.frames;
        }
    }
    s.bytes += result_frame();
    ++s.frames;
    return s;
}

} // namespace

int main()
{
    // Counts what the splitter hands on.
    struct Counter : Unwired {
        long samples = 0, answers = 0, results = 0;
        void graph_sample(const QByteArray &) override { ++samples; }
        void parse_results_cmd(const QByteArray &) override { ++answers; }
        void parse_result_dataset(const QByteArray &) override { ++results; }
    } counter;
    LinkState st;
    st.curves = &counter;
    st.results = &counter;
    const long &samples = counter.samples, &answers = counter.answers, &results = counter.results;

    // 1. Throughput over a backlog of ten seconds of stream.
    Stream sec = one_second();
    QByteArray backlog;
    for (int i = 0; i < 10; ++i)
        backlog += sec.bytes;
    const long frames_total = 10L * sec.frames;
    QElapsedTimer t;
    t.start();
    long calls = 0;
    while (!backlog.isEmpty()) {
        backlog = parse_string(st, backlog);
        ++calls;
    }
    const double secs = t.nsecsElapsed() / 1e9;
    std::printf("backlog: %ld frames, %lld bytes in %ld calls, %.3f s\n", frames_total,
                10LL * sec.bytes.size(), calls, secs);
    std::printf("  %.0f frames/s, %.0f bytes/s (wire limit at 115200 baud: 11520 bytes/s; "
                "live samples: up to 2000 frames/s)\n",
                frames_total / secs, 10.0 * sec.bytes.size() / secs);

    // 2. The tick at 2000 live samples/s: 10 samples and half an answer per 5 ms.
    QByteArray tick_bytes;
    for (int i = 0; i < 10; ++i)
        tick_bytes += live_sample(i);
    tick_bytes += status_answer();
    const int ticks = 20000;
    t.restart();
    for (int i = 0; i < ticks; ++i) {
        st.inbuffer += tick_bytes;
        split_buffer(st, &LinkState::inbuffer);
    }
    const double per_tick_us = t.nsecsElapsed() / 1e3 / ticks;
    std::printf("tick at 2000 live samples/s (10 samples + 1 answer, %lld bytes): %.2f us per tick "
                "(budget 1000 us)\n",
                static_cast<long long>(tick_bytes.size()), per_tick_us);
    std::printf("parsed: %ld live samples, %ld answers, %ld result frames\n", samples, answers, results);
    return 0;
}
