// Splitter throughput: a mixed stream of live samples, answers and result
// frames split the way the 5 ms tick splits a receive buffer (one call per
// tick, at most 31 answers and live samples per call), against the wire.
#include "app/unwired.h"
#include "link/frames.h"
#include "link/splitter.h"

#include <QElapsedTimer>

#include <algorithm>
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

    // 1. Throughput over backlogs of 1 to 60 seconds of stream, drained the
    // way the tick drains them: linear time keeps the rate flat.
    Stream sec = one_second();
    QElapsedTimer t;
    for (int seconds : {1, 10, 30, 60}) {
        QByteArray backlog;
        for (int i = 0; i < seconds; ++i)
            backlog += sec.bytes;
        const long frames_total = long(seconds) * sec.frames;
        const double bytes_total = double(backlog.size());
        st.inbuffer = backlog;
        backlog.clear();
        t.start();
        long calls = 0;
        while (!st.inbuffer.isEmpty()) {
            split_buffer(st, &LinkState::inbuffer);
            ++calls;
        }
        const double secs = t.nsecsElapsed() / 1e9;
        std::printf(
            "backlog of %2d s: %ld frames, %.0f bytes in %ld calls, %.3f s: %.0f frames/s, %.1f MB/s\n",
            seconds, frames_total, bytes_total, calls, secs, frames_total / secs, bytes_total / secs / 1e6);
    }
    std::printf("  (wire limit at 115200 baud: 11520 bytes/s; live samples: up to 2000 frames/s)\n");

    // 2. The tick at 2000 live samples/s: 10 samples and half an answer per 5 ms.
    QByteArray tick_bytes;
    for (int i = 0; i < 10; ++i)
        tick_bytes += live_sample(i);
    tick_bytes += status_answer();
    const int ticks = 20000;
    qint64 longest = 0;
    t.restart();
    for (int i = 0; i < ticks; ++i) {
        QElapsedTimer one;
        one.start();
        st.inbuffer += tick_bytes;
        split_buffer(st, &LinkState::inbuffer);
        longest = std::max(longest, one.nsecsElapsed());
    }
    const double per_tick_us = t.nsecsElapsed() / 1e3 / ticks;
    std::printf(
        "tick at 2000 live samples/s (10 samples + 1 answer, %lld bytes): mean %.2f us, longest %.1f us "
        "per tick (budget 1000 us)\n",
        static_cast<long long>(tick_bytes.size()), per_tick_us, longest / 1e3);
    std::printf("parsed: %ld live samples, %ld answers, %ld result frames\n", samples, answers, results);
    return 0;
}
