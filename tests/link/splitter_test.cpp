// The splitter's cutting rules and the link's own answers.
#include "app/unwired.h"
#include "link/answer_parser.h"
#include "link/frames.h"
#include "link/splitter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Stands in for the window: records every frame the link hands on.
struct Recorder : Unwired {
    LinkState s;
    QList<QByteArray> frames; // "S:" answer, "L:" live sample, "R:" result

    Recorder()
    {
        s.results = this;
        s.curves = this;
        s.reports = this;
    }
    void parse_result_dataset(const QByteArray &f) override { frames << "R:" + f; }
    void graph_sample(const QByteArray &f) override { frames << "L:" + f; }
    void monitor(const QByteArray &l) override
    {
        if (l.startsWith("< "))
            frames << "S:" + l.mid(2);
    }
};

QByteArray answer(int i)
{
    return "\x02"
           "A" +
           frames::hex(i, 2) + "\x03";
}

} // namespace

TEST(Splitter, EdgeCases)
{
    struct Case {
        const char *name;
        QByteArray in;
        QList<QByteArray> parsed;
        QByteArray rest;
    } cases[] = {
        {"two answers and half a third",
         QByteArray("\x02"
                    "A1\x03\x02"
                    "A2\x03\x02"
                    "A3"),
         {"S:\x02"
          "A1\x03",
          "S:\x02"
          "A2\x03"},
         QByteArray("\x02"
                    "A3")},
        {"ETX without STX drops what is in front", QByteArray("xx\x03yy"), {}, ""},
        {"ACK..STX..BS is lost at the BS",
         QByteArray("\x06"
                    "ab\x02"
                    "cd\x08"
                    "e"),
         {},
         ""},
        {"SO..SI then a second SI",
         QByteArray("\x0E"
                    "A1\x0Fzz\x0Fq"),
         {"R:\x0E"
          "A1\x0F"},
         ""},
        {"live sample", QByteArray("\x06xIDLE\x08"), {"L:\x06xIDLE\x08"}, ""},
        {"only the open frame stays, not the garbage before it",
         QByteArray("junk\x0E"
                    "A"),
         {},
         QByteArray("\x0E"
                    "A")},
        {"garbage without a start byte is not kept", QByteArray("junk"), {}, ""},
        {"later start of the same kind wins", QByteArray("\x02old\x02new\x03"), {"S:\x02new\x03"}, ""},
        {"SO interrupted by STX",
         QByteArray("\x0E"
                    "A\x02"
                    "B\x0F"),
         {},
         ""},
    };
    for (const Case &c : cases) {
        Recorder r;
        const QByteArray rest = parse_string(r.s, c.in);
        EXPECT_EQ(r.frames, c.parsed) << c.name;
        EXPECT_EQ(rest, c.rest) << c.name;
    }
}

TEST(Splitter, HalfFrameCompletedByNextBytes)
{
    Recorder r;
    r.s.inbuffer = QByteArray("\x02NG00");
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_TRUE(r.frames.isEmpty());
    r.s.inbuffer += QByteArray("0A0010xx\x03");
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_EQ(r.frames, QList<QByteArray>{"S:\x02NG000A0010xx\x03"});
    EXPECT_EQ(r.s.num_of_programs, 10);
    EXPECT_TRUE(r.s.inbuffer.isEmpty());
}

TEST(Splitter, ThirtyOnePassesPerCallResultFramesUnlimited)
{
    Recorder r;
    QByteArray in;
    for (int i = 0; i < 40; ++i)
        in += answer(i);
    QByteArray rest = parse_string(r.s, in);
    EXPECT_EQ(r.frames.size(), 31);
    EXPECT_EQ(r.frames.last(), "S:" + answer(30));
    rest = parse_string(r.s, rest);
    EXPECT_EQ(r.frames.size(), 40);
    EXPECT_TRUE(rest.isEmpty());

    Recorder m; // five result frames and one answer: all in one call
    QByteArray mixed;
    for (int i = 0; i < 5; ++i)
        mixed += "\x0E"
                 "A" +
                 QByteArray::number(i) + "\x0F";
    mixed += answer(1);
    EXPECT_TRUE(parse_string(m.s, mixed).isEmpty());
    EXPECT_EQ(m.frames.size(), 6);
}

// The same stream cut into pieces of every size gives the same frames as
// in one piece: a scan that goes on where the last one stopped changes
// nothing for whole frames.
TEST(Splitter, StreamInPiecesGivesTheSameFrames)
{
    QByteArray stream = "noise\x02"
                        "A1\x03\x06live\x08xx\x0E"
                        "Aresult\x0F\x02"
                        "half\x0E"
                        "Asecond\x0F\x03\x02"
                        "NG000A0010zz\x03";
    for (int i = 0; i < 35; ++i)
        stream += answer(i);
    stream += "\x02tail";

    Recorder whole;
    QByteArray rest = stream;
    while (true) {
        const QByteArray next = parse_string(whole.s, rest);
        if (next == rest)
            break;
        rest = next;
    }
    ASSERT_EQ(whole.frames.size(), 5 + 35);

    for (int piece : {1, 2, 3, 7, 64}) {
        Recorder r;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            r.s.inbuffer += stream.mid(at, piece);
            split_buffer(r.s, &LinkState::inbuffer);
        }
        for (int tick = 0; tick < 3; ++tick) // what waited behind 31 frames
            split_buffer(r.s, &LinkState::inbuffer);
        EXPECT_EQ(r.frames, whole.frames) << "pieces of " << piece;
        EXPECT_EQ(r.s.inbuffer, QByteArray("\x02tail")) << "pieces of " << piece;
        EXPECT_EQ(r.s.inbuffer.scanned(), 5) << "pieces of " << piece;
    }
}

// Bytes that never end a frame are neither kept nor scanned again: the buffer
// holds at most one frame's worth after its last start byte.
TEST(Splitter, BufferKeepsAtMostOneFrameAfterItsLastStart)
{
    Recorder r;
    const QByteArray noise(1 << 20, 'x');
    r.s.inbuffer += noise;
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_TRUE(r.s.inbuffer.isEmpty());

    r.s.inbuffer += "\x02" + noise; // a start byte, then no end for a long time
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_TRUE(r.s.inbuffer.isEmpty());

    const QByteArray open = "\x0E" + QByteArray(frames::MAX_FRAME - 1, 'y');
    r.s.inbuffer += open; // as long as a frame may be: kept whole
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_EQ(r.s.inbuffer, open);
    r.s.inbuffer += "z"; // one byte more and it can be no frame any more
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_TRUE(r.s.inbuffer.isEmpty());

    r.s.inbuffer += QByteArray("\x06ok\x08"); // the link goes on
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_EQ(r.frames, QList<QByteArray>{"L:\x06ok\x08"});
}

// The longest answer there is, a bulk answer with a record for every
// parameter, arriving in pieces, is one answer: it must end, or the command
// it answers times out and the link is closed.
TEST(Splitter, BulkAnswerOfEveryParameterIsOneFrame)
{
    QByteArray text = "PG0000FFFFFFFE";
    for (int n = 0; n < 255; ++n)
        text += frames::hex(n, 4) + frames::hex(n, 8) + frames::hex(0, 8) + frames::hex(-1, 8);
    const QByteArray frame = frames::frame_command(text);
    ASSERT_GT(frame.size(), 7000);

    Recorder r;
    r.s.stxdataset_received = false;
    for (qsizetype at = 0; at < frame.size(); at += 64) {
        r.s.inbuffer += frame.mid(at, 64);
        split_buffer(r.s, &LinkState::inbuffer);
    }
    EXPECT_EQ(r.frames, QList<QByteArray>{"S:" + frame});
    EXPECT_TRUE(r.s.stxdataset_received);
    EXPECT_TRUE(r.s.inbuffer.isEmpty());
}

TEST(Splitter, BytesAppendedDuringSplittingStayBehindTheRest)
{
    struct Appender : Unwired {
        LinkState &s;
        explicit Appender(LinkState &s) : s(s) {}
        void graph_sample(const QByteArray &) override { s.inbuffer += "NEW"; }
    };
    Recorder r;
    Appender appender(r.s);
    r.s.curves = &appender;
    r.s.inbuffer = QByteArray("\x06s\x08\x02half");
    split_buffer(r.s, &LinkState::inbuffer);
    EXPECT_EQ(r.s.inbuffer, QByteArray("\x02halfNEW"));
}

TEST(AnswerParser, AcknowledgmentClearsQueuedRequests)
{
    LinkState s;
    s.counter_clear_request = s.counter_clear_sent = true;
    s.param_save_request = true; // not yet processed: stays
    s.calib_param_save_request = s.calib_param_save_request_processed = true;
    s.error_clear_request = s.error_clear_sent = true;
    s.set_io_request = true;
    s.digital_in_changed = 0x15;
    parse_stx_dataset(s, "\x02"
                         "a00\x03");
    EXPECT_FALSE(s.counter_clear_request);
    EXPECT_FALSE(s.counter_clear_sent);
    EXPECT_TRUE(s.param_save_request);
    EXPECT_FALSE(s.calib_param_save_request);
    EXPECT_FALSE(s.calib_param_save_request_processed);
    EXPECT_FALSE(s.error_clear_request);
    EXPECT_FALSE(s.error_clear_sent);
    EXPECT_FALSE(s.set_io_request);
    EXPECT_EQ(s.digital_in, 0x15);
}

// The operator answers the error window while another command's
// acknowledgment is on its way: that one leaves the clear to be sent.
TEST(AnswerParser, AcknowledgmentBeforeTheClearIsSentKeepsIt)
{
    LinkState s;
    s.error_clear_request = true;
    parse_stx_dataset(s, "\x02"
                         "AIS\x03");
    EXPECT_TRUE(s.error_clear_request);
}

TEST(AnswerParser, SerialCountersAndProgramCount)
{
    LinkState s;
    parse_stx_dataset(s, "\x02SG"
                         "SENSOR000001"
                         "xx\x03");
    EXPECT_EQ(s.xlb_serial, "SENSOR000001");
    EXPECT_EQ(s.xlb_ctr_serial, "");
    parse_stx_dataset(s, "\x02SG"
                         "CTRL00000007"
                         "SENSOR000002"
                         "xx\x03");
    EXPECT_EQ(s.xlb_serial, "SENSOR000002");
    EXPECT_EQ(s.xlb_ctr_serial, "CTRL00000007");

    parse_stx_dataset(s, "\x02ZG"
                         "0000000A"
                         "00000009"
                         "00000001"
                         "FFFFFFFF"
                         "zzzzzzzz"
                         "xx\x03");
    EXPECT_EQ(s.counter_total, 10);
    EXPECT_EQ(s.counter_ok, 9);
    EXPECT_EQ(s.counter_bad, 1);
    EXPECT_EQ(s.counter_unscrew, -1);
    EXPECT_EQ(s.counter_system_error, 0) << "a field that does not parse reads 0";

    s.act_edit_program = 5;
    parse_stx_dataset(s, "\x02NG"
                         "FFFF"
                         "FFFF"
                         "xx\x03");
    EXPECT_EQ(s.num_of_programs, 101) << "counts beyond the tables are clamped";
    EXPECT_EQ(s.num_of_steps, 16);
    EXPECT_EQ(s.act_edit_program, 0);
    parse_stx_dataset(s, "\x02NG\x03"); // truncated: nothing indexes past it
    EXPECT_EQ(s.num_of_programs, 0);
}

TEST(AnswerParser, VersionAnswer)
{
    struct Case {
        QByteArray frame;
        int decimal;
        bool controller;
        QString panel;
    } cases[] = {
        {"\x02VG"
         "V2.04.03        "
         "V1.10.07        "
         "xx\x03",
         20403, true, "Firmware: V1.10.07 / V2.04.03"},
        {"\x02VG"
         "V2.03.00        "
         "xx\x03",
         20300, false, "Firmware: V2.03.00 / -"},
        {"\x02WG"
         "V2.03           "
         "xx\x03",
         20003, false, "Firmware: V2.03 / -"},
        {"\x02VG"
         "12abc           "
         "xx\x03",
         12, false, "Firmware: 12abc / -"},
        {"\x02VG                "
         "xx\x03",
         0, false, "Firmware:  / -"},
        // Parts too large for the sum: the newest there can be, not a wrapped
        // number that picks the load's commands by chance.
        {"\x02VG"
         "V2666664.       "
         "xx\x03",
         std::numeric_limits<int>::max(), false, "Firmware: V2666664. / -"},
        {"\x02VG"
         "V-2666664.      "
         "xx\x03",
         std::numeric_limits<int>::min(), false, "Firmware: V-2666664. / -"},
    };
    for (const Case &c : cases) {
        LinkState s;
        parse_stx_dataset(s, c.frame);
        EXPECT_EQ(s.firmware_decimal, c.decimal) << c.frame.constData();
        EXPECT_EQ(s.controller_connect, c.controller);
        EXPECT_EQ(s.status_panel4, c.panel);
    }
}

TEST(AnswerParser, ControllerClockAndDrift)
{
    LinkState s;
    s.pc_time = [] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)); };
    parse_stx_dataset(s, "\x02TR"
                         "260301110000"
                         "xx\x03");
    EXPECT_EQ(s.lb_set_date, "2026-03-01");
    EXPECT_EQ(s.lb_set_time, "11:00:00");

    // Controller 2 s ahead: 65536 ticks, averaged over 30 polls.
    parse_stx_dataset(s, "\x02TG"
                         "260301120002"
                         "xx\x03");
    EXPECT_EQ(s.lb_date, "2026-03-01");
    EXPECT_EQ(s.lb_time, "12:00:02");
    EXPECT_EQ(s.time_diffticks, 65536 / 30);
    EXPECT_EQ(s.lb_diffticks, "2184");
    EXPECT_EQ(s.lb_diffsec, "0.07");
    EXPECT_EQ(s.lb_runtime, "60.00");
    EXPECT_EQ(s.time_deviation, 36); // 2184 ticks over 60 minutes

    // A reference an hour after the PC clock is an hour away all the same.
    parse_stx_dataset(s, "\x02TR"
                         "260301130000"
                         "xx\x03");
    parse_stx_dataset(s, "\x02TG"
                         "260301120002"
                         "xx\x03");
    EXPECT_EQ(s.lb_runtime, "60.00");
    EXPECT_EQ(s.lb_diffticks, "4295");
    EXPECT_EQ(s.time_deviation, 72); // 4295 ticks over 60 minutes

    // An impossible controller time counts from time 0: far beyond 32 bits,
    // computed without overflow.
    LinkState z;
    z.pc_time = s.pc_time;
    parse_stx_dataset(z, "\x02TG"
                         "261399999999"
                         "xx\x03");
    EXPECT_EQ(z.lb_date, "-");
    EXPECT_EQ(z.lb_time, "-");
    const qint64 ms = zero_time().msecsTo(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(z.time_diffticks, (-ms * 32768 / 1000) / 30);
    EXPECT_LT(z.time_diffticks, -(qint64(1) << 40));
    // The next second's answer is read as its own.
    parse_stx_dataset(z, "\x02TG"
                         "260301120003"
                         "xx\x03");
    EXPECT_EQ(z.lb_date, "2026-03-01");
    EXPECT_EQ(z.lb_time, "12:00:03");
}
