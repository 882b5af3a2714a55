// The link's transports against the simulated controller: TCP and UDP on
// loopback, a pseudo-terminal registered as a sensor, the device list.
#include "app/settings.h"
#include "app/unwired.h"
#include "link/frames.h"
#include "link/link_connect.h"
#include "link/link_transport.h"
#include "link/splitter.h"
#include "link/transmitter.h"
#include "platform/device_list.h"
#include "support/lan_settings.h"
#include "support/sim_controller.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A devices file named by SPINDORA_DEVICES for the duration of a test.
struct DevicesFile {
    // dir must be declared before path, because path is built from it. The directory and its file
    // are removed with the struct.
    QTemporaryDir dir;
    QString path = dir.filePath("devices");
    // The variable lives only as long as the object, so later tests see no devices file.
    DevicesFile() { qputenv("SPINDORA_DEVICES", path.toLocal8Bit()); }
    ~DevicesFile() { qunsetenv("SPINDORA_DEVICES"); }
};

} // namespace

TEST(DeviceList, SensorAndBoxChoiceBySerial)
{
    // Only the devices with PID_5158 count as sensors. Their ids carry a type and a serial after
    // "::" separators, where an underscore in the serial becomes a blank and a trailing underscore
    // is dropped from the type.
    const QList<PnpDevice> devices = {
        {"USB\\VID_4B7E&PID_5158\\6&1::sq-TORQUE_::A_1", "s1", "/dev/ttyUSB0"},
        {"USB\\VID_4B7E&PID_5158\\6&2::sq-FORCE_::B2", "s2", "/dev/ttyUSB1"},
        {"USB\\VID_4B7E&PID_5158\\6&3::x_::B2", "s3", "/dev/ttyUSB2"},
        {"USB\\VID_4B7E&PID_0003\\6&4::IOBOX_::BOX7", "box", "/dev/ttyACM0"},
        {"USB\\VID_0403&PID_6001\\FT1", "scanner", "/dev/ttyUSB9"},
        {"USB\\VID_4B7E&PID_5158\\only::one", "s4", "/dev/ttyUSB3"},
    };
    const UsbDevices d = enumerate_usb_devices(devices);
    ASSERT_EQ(d.sensors.size(), 4);
    EXPECT_EQ(d.sensors[0].type, "sq-TORQUE");
    EXPECT_EQ(d.sensors[0].serial, "A 1");
    EXPECT_EQ(d.sensors[3].serial, "") << "one separator: no type, no serial";
    // Every device is listed as a port, sensor or not.
    EXPECT_EQ(d.ports.size(), 6);

    struct Case {
        const char *serial;
        const char *sensor;
        const char *box;
    } cases[] = {
        {"*", "/dev/ttyUSB0", ""},      // first sensor
        {"B2", "/dev/ttyUSB2", ""},     // several match: the last
        {"  A 1 ", "/dev/ttyUSB0", ""}, // blanks around still match
        {"BOX7", "", "/dev/ttyACM0"},   {"", "", ""}, {"nope", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(get_comport(c.serial, d), c.sensor) << c.serial;
        EXPECT_EQ(get_bitbox_comport(c.serial, d), c.box) << c.serial;
    }
    EXPECT_EQ(get_comport("*", enumerate_usb_devices({})), "");
}

// registerDevice writes to the file that DevicesFile names, and the one-argument lookups find the
// pseudo-terminals there.
TEST(DeviceList, DevicesFileListsPseudoTerminals)
{
    DevicesFile file;
    ASSERT_TRUE(SimController::registerDevice(file.path, "SN 0042", "/dev/pts/77"));
    ASSERT_TRUE(SimController::registerDevice(file.path, "BOX1", "/dev/pts/78", true));
    EXPECT_EQ(get_comport("SN 0042"), "/dev/pts/77");
    EXPECT_EQ(get_bitbox_comport("BOX1"), "/dev/pts/78");
}

namespace {

// The link core on a real event loop: a 5 ms timer drives the tick.
struct Link : Unwired {
    // s must come first because the transport and transmitter are built with a reference to it.
    LinkState s;
    LinkTransport t{s};
    Transmitter tx{s};
    QTimer tick;
    int give_ups = 0;
    QList<qint64> *sent_at = nullptr; // when set, the time of every send

    Link()
    {
        // The state calls back into this object for sends and for giving up, so the overrides
        // below see every send.
        s.ports = this;
        s.reports = this;
        QObject::connect(&tick, &QTimer::timeout, [this] { link_tick(s, t, tx, {}); });
        tick.start(5);
    }
    // The time is taken before the transport send, so it records when the link decided to send.
    bool send(const QByteArray &f) override
    {
        if (sent_at)
            *sent_at << s.monotonic_ms();
        return t.send(f);
    }
    // Closing the link here is what makes tcp_connected false after the retries run out.
    void give_up() override
    {
        ++give_ups;
        close_link(s, t);
    }
};

// Records the frames the splitter hands on.
struct FrameRecorder : Unwired {
    // split_buffer hands complete graph frames to graph_sample and result frames to
    // parse_result_dataset.
    QList<QByteArray> samples, results;
    void graph_sample(const QByteArray &f) override { samples << f; }
    void parse_result_dataset(const QByteArray &f) override { results << f; }
};

} // namespace

TEST(LanTransport, CommandsAndAnswersOverTcp)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    Link link;
    // 1 selects TCP, where the serial test below uses 0.
    link.t.connect_type = 1;
    ASSERT_TRUE(link.t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    start_link(link.s);
    add_cmd(link.s, "VG");
    add_cmd(link.s, "NG");
    add_cmd(link.s, "SG");
    // The queue is empty only after every command got its answer, so the simulator has all three
    // frames by then.
    ASSERT_TRUE(waitFor([&] { return link.s.transmit_queue_empty; }));
    ASSERT_EQ(sim.received.size(), 3);
    EXPECT_EQ(sim.received[0].frame, QByteArray("\x02VG9D\x03"));
    EXPECT_EQ(sim.received[1].frame, QByteArray("\x02NG95\x03"));
    EXPECT_EQ(sim.received[2].frame, QByteArray("\x02SG9A\x03"));
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"VG", "NG", "SG"}));
    // These values come from the simulator's answers to VG, NG and SG.
    EXPECT_EQ(link.s.firmware_decimal, 20403);
    EXPECT_EQ(link.s.num_of_programs, 4);
    EXPECT_EQ(link.s.xlb_serial, "SENSOR000001");
}

TEST(LanTransport, CommandLongerThanTheKernelTakesArrivesWholeAndInOrder)
{
    // A bulk command of several megabytes cannot go out in one send: what
    // the kernel does not take waits, and the next command stays behind it.
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    LinkState s;
    LinkTransport t(s);
    ASSERT_TRUE(t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    ASSERT_TRUE(waitFor([&] { return sim.tcpConnected(); }));
    QByteArray bulk = "BSFFFF";
    // n runs from 0 to 254 so the bulk is not one repeated pattern, and a lost or reordered chunk
    // would show.
    for (int n = 0; bulk.size() < 6'000'000; n = (n + 1) % 255)
        bulk += frames::hex(n, 4) + frames::hex(n * 7, 8);
    t.write_tcp(frames::frame_command(bulk));
    t.write_tcp(frames::frame_command("RR"));
    // The 20-second limit leaves time to move six megabytes.
    ASSERT_TRUE(waitFor([&] { return sim.received.size() >= 2; }, 20000));
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{bulk, "RR"}));
}

TEST(LanTransport, NulEndsWhatOneTcpReceiveAppends)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    LinkState s;
    LinkTransport t(s);
    ASSERT_TRUE(t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    ASSERT_TRUE(waitFor([&] { return sim.tcpConnected(); }));
    // Everything from the NUL on is dropped from this receive. Waiting until the first part
    // arrives keeps the two pushes in separate receives.
    sim.push(SimController::Channel::Command, QByteArray("\x02"
                                                         "A1\0lost",
                                                         8));
    ASSERT_TRUE(waitFor([&] { return !s.inbuffer.isEmpty(); }));
    sim.push(SimController::Channel::Command, "\x03");
    ASSERT_TRUE(waitFor([&] { return s.inbuffer.size() == 4; }));
    EXPECT_EQ(s.inbuffer, QByteArray("\x02"
                                     "A1\x03"));
}

TEST(LanTransport, UdpOnlyFromTheControllerAndNoLongerThanOneReceive)
{
    SimController sim, stranger;
    ASSERT_TRUE(sim.listenTcp());
    ASSERT_TRUE(stranger.bindUdpSource(QHostAddress("127.0.0.2")));
    LinkState s;
    LinkTransport t(s);
    ASSERT_TRUE(t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    QStringList errors;
    auto sink = [&](const QString &e) { errors << e; };
    ASSERT_TRUE(t.open_graph_port(freeUdpPort(), sink));
    ASSERT_TRUE(t.open_results_port(freeUdpPort(), sink));
    EXPECT_TRUE(errors.isEmpty());
    sim.setUdpTargets(QHostAddress::LocalHost, t.graph_port(), t.results_port());
    stranger.setUdpTargets(QHostAddress::LocalHost, t.graph_port(), t.results_port());

    stranger.push(SimController::Channel::Graph, "\x06"
                                                 "foreign\x08");
    sim.push(SimController::Channel::Graph, QByteArray(5000, 'x')); // too long: lost
    sim.push(SimController::Channel::Graph, QByteArray("\x06"
                                                       "ok\x08\0tail",
                                                       10));
    sim.push(SimController::Channel::Results, "\x0E"
                                              "A\x0F");
    ASSERT_TRUE(waitFor([&] { return !s.graph_buffer.isEmpty() && !s.results_buffer.isEmpty(); }));
    // One more turn of the loop would let any late datagram arrive before the buffers are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.graph_buffer, QByteArray("\x06"
                                         "ok\x08"));
    EXPECT_EQ(s.results_buffer, QByteArray("\x0E"
                                           "A\x0F"));
}

// The event loop's wait reads the sockets for the tick that follows it;
// ticks in a row (a burst after a hold-up) read for themselves.
TEST(LanTransport, TicksInARowReadWhatCameBetweenThem)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    LinkState s;
    LinkTransport t(s);
    ASSERT_TRUE(t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    ASSERT_TRUE(t.open_results_port(freeUdpPort(), {}));
    // Only the results port is used, so no graph port is given.
    sim.setUdpTargets(QHostAddress::LocalHost, 0, t.results_port());

    // One turn of the loop that waits (for a zero timer).
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    t.read_lan();
    // On loopback the datagram is queued before the send returns.
    sim.push(SimController::Channel::Results, "\x0E"
                                              "A\x0F");
    // This read must find the datagram itself, because no loop turn ran since the read above.
    t.read_lan(); // nothing ran the loop since the last tick
    EXPECT_EQ(s.results_buffer, QByteArray("\x0E"
                                           "A\x0F"));
}

TEST(LanTransport, BusyUdpPortGivesSocketErrorWithHexCode)
{
    QUdpSocket busy;
    ASSERT_TRUE(busy.bind(QHostAddress::AnyIPv4, 0));
    LinkState s;
    LinkTransport t(s);
    QStringList errors;
    // The busy socket holds the port, so opening it again fails and reports the code as eight hex
    // digits.
    EXPECT_FALSE(t.open_results_port(busy.localPort(), [&](const QString &e) { errors << e; }));
    EXPECT_EQ(errors, QStringList{"Socket error 00000062"}); // EADDRINUSE
}

TEST(SerialTransport, PseudoTerminalFramesAndNulToBlank)
{
    SimController sim;
    const QString pty = sim.openPty();
    ASSERT_FALSE(pty.isEmpty());
    Link link;
    // 0 selects the serial port.
    link.t.connect_type = 0;
    ASSERT_TRUE(link.t.open_controller_port(pty)) << "a pseudo-terminal refuses DTR; ignored";
    start_link(link.s);
    add_cmd(link.s, "RR");
    add_cmd(link.s, "G10000");
    ASSERT_TRUE(waitFor([&] { return link.s.transmit_queue_empty; }));
    ASSERT_EQ(sim.received.size(), 2);
    EXPECT_EQ(sim.received[0].frame, QByteArray("\x02RRA4\x03"));
    EXPECT_EQ(sim.received[1].frame, QByteArray("\x02G1000038\x03"));
    EXPECT_TRUE(sim.received[0].pty);

    // With the tick stopped, the test's own read_serial is the only reader of the port.
    link.tick.stop();
    sim.push(SimController::Channel::Command, QByteArray("\x02SG"
                                                         "AB\0CD"
                                                         "xx",
                                                         10));
    ASSERT_TRUE(waitFor([&] {
        link.t.read_serial();
        return link.s.inbuffer.size() >= 10;
    }));
    // Unlike TCP, a NUL on the serial port becomes a blank and the bytes after it are kept.
    EXPECT_EQ(link.s.inbuffer, QByteArray("\x02SG"
                                          "AB CD"
                                          "xx"));
}

TEST(Transmitter, SilentControllerSixSendsThenGiveUp)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    // Silent mode answers nothing, so the transmitter repeats the command until it gives up.
    sim.setMode(SimController::Mode::Silent);
    Link link;
    link.t.connect_type = 1;
    ASSERT_TRUE(link.t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    // The gaps are measured where the sends happen: the simulator's receive
    // times carry the event loop's delays.
    QList<qint64> sent_at;
    link.sent_at = &sent_at;
    start_link(link.s);
    add_cmd(link.s, "RR");
    // Five gaps of up to 1300 ms fit within the 9-second limit.
    ASSERT_TRUE(waitFor([&] { return link.give_ups > 0; }, 9000));
    ASSERT_EQ(sent_at.size(), 6);
    for (int i = 1; i < 6; ++i) {
        const qint64 gap = sent_at[i] - sent_at[i - 1];
        EXPECT_GT(gap, 1000) << i;
        EXPECT_LT(gap, 1300) << i;
    }
    // The simulator may get the last frames after give_up, so the test waits for it to count all
    // six.
    ASSERT_TRUE(waitFor([&] { return sim.received.size() >= 6; }));
    ASSERT_EQ(sim.received.size(), 6);
    for (const auto &r : sim.received)
        EXPECT_EQ(r.frame, QByteArray("\x02RRA4\x03"));
    EXPECT_FALSE(link.t.tcp_connected());
    EXPECT_EQ(link.give_ups, 1);
}

TEST(Connect, FailedIoBoxReleasesEverythingOpened)
{
    // The devices file lists no I/O box, so the box step fails after the TCP link and the
    // forwarding were opened.
    DevicesFile devices; // no I/O box listed
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    LinkState s;
    LinkTransport t(s);
    Settings cfg;
    cfg.connect_type = 1;
    cfg.ip1 = 127, cfg.ip4 = 1;
    cfg.port = sim.tcpPort();
    cfg.zorvo = true;
    cfg.zorvo_ip1 = 127, cfg.zorvo_ip4 = 1, cfg.zorvo_port = 9003;
    cfg.sequencer_enabled = true;
    cfg.bitbox_usb_serial = "BOX1";
    EXPECT_EQ(open_link(t, cfg, {}), ConnectFailure::IoBoxFailed);
    EXPECT_FALSE(t.tcp_connected());
    EXPECT_FALSE(t.forwarding_open());
    // The simulator sees the TCP connection close.
    ASSERT_TRUE(waitFor([&] { return !sim.tcpConnected(); }));

    cfg.connect_type = 0;
    cfg.connect_usb_serial = "*";
    // Over the serial link, "*" finds no sensor because the devices file lists none.
    EXPECT_EQ(open_link(t, cfg, {}), ConnectFailure::NoSensor);
}

TEST(Connect, StartInhibitChangesAreQueuedByTheTick)
{
    LinkState s;
    LinkTransport t(s);
    Transmitter tx(s);
    s.start_inhibit = 7;
    link_tick(s, t, tx, {});
    // A change of start_inhibit is queued as "DS" with four hex digits. The third tick sees no
    // change and queues nothing.
    EXPECT_EQ(get_cmd(s), frames::frame_command("DS0007"));
    s.start_inhibit = 0;
    link_tick(s, t, tx, {});
    EXPECT_EQ(get_cmd(s), frames::frame_command("DS0000"));
    link_tick(s, t, tx, {});
    EXPECT_TRUE(s.ring.empty());

    struct Runs : Unwired {
        int n = 0;
        void manage_sequencer() override { ++n; }
    } sequencer;
    TickParts parts;
    parts.sequencer = &sequencer;
    for (int i = 0; i < 30; ++i)
        link_tick(s, t, tx, parts);
    // Ticks 11, 22 and 33 run the sequencer.
    EXPECT_EQ(sequencer.n, 3); // every 11th tick (3 ticks already ran)

    s.firmware_decimal = 20299;
    // Below firmware 20300 nothing is queued. From 20300 on, start_inhibit is cleared and DS0000
    // is queued.
    EXPECT_FALSE(queue_stop_inhibit(s));
    s.firmware_decimal = 20300;
    s.start_inhibit = 3;
    EXPECT_TRUE(queue_stop_inhibit(s));
    EXPECT_EQ(s.start_inhibit, 0);
    EXPECT_EQ(get_cmd(s), QByteArray("\x02"
                                     "DS000057\x03"));
}

TEST(IoStatusLine, ArmPositionBitsAndPorts)
{
    const bool bits[8] = {true, false, true, false, false, false, false, false};
    // The first argument picks "L" or "R". The two numbers are tenths, so 1257 is 125.7 and -15 is
    // -1.5. Bits 0 and 2 show "|". The last two values print in binary with 8 and 12 digits.
    EXPECT_EQ(io_status_line(false, 1257, 56, bits, 1, 0), "R 125.7/5.6 |-|----- 00000001 000000000000");
    const bool none[8] = {};
    EXPECT_EQ(io_status_line(true, 0, -15, none, 0xFF, 0xFFF), "L 0.0/-1.5 -------- 11111111 111111111111");
}

TEST(Simulator, ScriptPushesLiveSamplesAndResultsOverUdp)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    LinkState s;
    LinkTransport t(s);
    ASSERT_TRUE(t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    ASSERT_TRUE(t.open_graph_port(freeUdpPort(), {}));
    ASSERT_TRUE(t.open_results_port(freeUdpPort(), {}));
    // The loader announces the UDP ports on the TCP link; the sim learns them.
    t.write_tcp("\x01SP" + frames::hex(t.graph_port(), 4) + frames::hex(t.results_port(), 4) + "\x04");
    ASSERT_TRUE(waitFor([&] { return sim.announcedResultsPort() == t.results_port(); }));

    FrameRecorder frames;
    s.curves = &frames;
    s.results = &frames;
    const QList<QByteArray> &samples = frames.samples, &results = frames.results;
    bool finished = false;
    QObject::connect(&sim, &SimController::scriptFinished, [&] { finished = true; });
    sim.runScript("status 0\nlive 20 5 20\nresult 1 5 90 0.5\n");
    ASSERT_TRUE(waitFor([&] {
        // No tick runs here, so the wait itself splits the buffers into frames.
        split_buffer(s, &LinkState::graph_buffer);
        split_buffer(s, &LinkState::results_buffer);
        return finished && samples.size() == 20 && results.size() == 1;
    }));
    EXPECT_EQ(samples[0].size(), 88);
    // The counter is hex, so the twentieth sample carries 0x13 = 19, counted from 0.
    EXPECT_EQ(samples[19].mid(40, 4), "0013"); // sample counter
    EXPECT_EQ(results[0].mid(0, 2), "\x0E"
                                    "A");
    EXPECT_EQ(results[0].size(), 310);
    // Offset 11 is position 12, the status field.
    EXPECT_EQ(sim.statusAnswer().mid(11, 4), "0000") << "status running after the script's status 0";
}

TEST(Simulator, GarbledAnswerStillAnswersTheCommand)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    sim.setMode(SimController::Mode::Garble);
    Link link;
    link.t.connect_type = 1;
    ASSERT_TRUE(link.t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    start_link(link.s);
    add_cmd(link.s, "NG");
    ASSERT_TRUE(waitFor([&] { return link.s.transmit_queue_empty; }));
    // In garble mode the answer still counts: the program count is read and no output error is
    // counted.
    EXPECT_EQ(link.s.num_of_programs, 4) << "checksums are never verified";
    EXPECT_EQ(link.s.last_out_error_count, 0);
}
