/*
 * Runs the link and the parameter loader against a simulated controller, once over a local TCP
 * socket and once over a pseudo-terminal, and checks which load commands go out and in what order,
 * the values that arrive, and that one edited value is written back once. A Station ties the link
 * state, transport, transmitter and parameter state together; the link and the parameter state
 * share the one transport. A 5 ms QTimer drives link_tick on the event loop, and connect_and_load
 * must come after the port or socket is opened.
 */
#include "link/cyclic_generator.h"
#include "link/frames.h"
#include "link/link_connect.h"
#include "link/param_loader.h"
#include "link/transmitter.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

// The link and the parameter state on a real event loop against the
// simulated controller: a 5 ms timer runs the tick as the window does.
struct Station {
    SimController sim;
    // Its program and step counts match the ones given to sim in the constructor.
    SimParams store{3, 2};
    LinkState s;
    LinkTransport t{s};
    Transmitter tx{s};
    ParamState params;
    QTimer tick;

    Station()
    {
        sim.programs = 3;
        sim.steps = 2;
        // Every answer comes from the store, so the loaded values and the ones a write sets are
        // the store's.
        sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        s.ports = &t;
        // Answers to parameter requests reach params, which sends through the same transport as
        // the link.
        s.param_answers = &params;
        params.ports = &t;
        TickParts parts;
        parts.params = &params;
        // parts is captured by value and holds the pointer to params; nothing runs until
        // connect_and_load starts the timer.
        QObject::connect(&tick, &QTimer::timeout, [this, parts] { link_tick(s, t, tx, parts); });
    }

    void connect_and_load()
    {
        start_link(s);
        params_connect(params);
        tick.start(5);
        // The load counts as done once the loader clears get_params_request; the full load gets up
        // to 10 s.
        ASSERT_TRUE(waitFor([&] { return !params.loader.get_params_request; }, 10000));
    }
};

} // namespace

TEST(SimulatedController, FullLoadOverLanThenWriteBack)
{
    Station st;
    ASSERT_TRUE(st.sim.listenTcp());
    // The transport and the parameter config both get connect_type 1; the graph port set here is
    // the one the simulator reports as announced.
    st.t.connect_type = 1;
    st.params.config.connect_type = 1;
    st.params.config.connect_graph_port = 9100;
    st.params.config.connect_results_port = 9101;
    ASSERT_TRUE(st.t.connect_tcp(QHostAddress::LocalHost, st.sim.tcpPort()));
    st.connect_and_load();

    // The announcement went straight onto the socket before the first request.
    ASSERT_FALSE(st.sim.received.isEmpty());
    // The first received frame is the announcement, compared byte for byte, ahead of any load
    // command.
    EXPECT_EQ(st.sim.received[0].frame, QByteArray("\x01SP238C238D\x04"));
    EXPECT_EQ(st.sim.announcedGraphPort(), 9100);
    QList<QByteArray> load;
    // Polling commands and frames opening with 0x01 are dropped, so only the load commands remain,
    // in the order sent.
    for (const QByteArray &c : st.sim.commands())
        if (c != "RR" && c != "ZG" && c != "TG" && !c.startsWith('\x01'))
            load << c;
    const QList<QByteArray> want = {"VG",
                                    "NG",
                                    "PG0000FFFF00F0",
                                    "PG0001FFFF00F0",
                                    "PG0002FFFF00F0",
                                    "PG0000FFFFFFFF",
                                    "PG00000000FFFF",
                                    "PG0000FFFFFFFE",
                                    "PG00000000FFFE",
                                    "PG00000001FFFE",
                                    "BG00FF",
                                    "BG0002",
                                    "BG0006",
                                    "CG00FF",
                                    "CG0000",
                                    "CG0005",
                                    "CG0006",
                                    "CG0007",
                                    "CG0017",
                                    "CG001A",
                                    "CG00F0",
                                    "CG00F1",
                                    "SG",
                                    "TR",
                                    "DS0000"};
    // Only the first want.size() commands are compared, so whatever follows DS0000 does not fail
    // the test.
    EXPECT_EQ(load.mid(0, want.size()), want);
    EXPECT_EQ(st.params.program_names[2], QStringLiteral("Program 3"));
    EXPECT_EQ(st.params.step_params[1][3].Value, 16001);
    EXPECT_EQ(st.params.units.get_torque_string(32000), QStringLiteral("20.000"));

    // One edited value: exactly one correct frame, then polling goes on.
    st.params.step_params[1][3].Value = 12345;
    st.params.write_back_due = true; // as an edit marks it
    // The store changing shows the write got through the simulator.
    ASSERT_TRUE(waitFor([&] { return st.store.step[0][1][3].value == 12345; }));
    int writes = 0;
    for (const SimController::Received &r : st.sim.received)
        if (r.frame.mid(1, 2) == "PS") {
            ++writes;
            // Every PS frame must equal the framed form of this one command.
            EXPECT_EQ(r.frame, frames::frame_command("PS00000001000300003039"));
        }
    EXPECT_EQ(writes, 1);
    // More than eight later frames are awaited and none may be PS, so the value goes out once and
    // is not sent again.
    const qsizetype before = st.sim.received.size();
    ASSERT_TRUE(waitFor([&] { return st.sim.received.size() > before + 8; }));
    for (qsizetype i = before; i < st.sim.received.size(); ++i)
        EXPECT_NE(st.sim.received[i].frame.mid(1, 2), "PS");
}

TEST(SimulatedController, ProgramLoadOverPseudoTerminal)
{
    Station st;
    const QString pty = st.sim.openPty();
    ASSERT_FALSE(pty.isEmpty());
    st.t.connect_type = 0;
    ASSERT_TRUE(st.t.open_controller_port(pty));
    st.connect_and_load();
    EXPECT_EQ(st.sim.received[0].frame, QByteArray("\x02VG9D\x03")); // no announcement on a serial line
    EXPECT_TRUE(st.sim.received[0].pty);

    st.sim.clearReceived();
    // The reload below holds only PG requests and DS0000, none of the VG, NG, BG, CG, SG or TR
    // commands of the full load.
    choose_edit_program(st.s, st.params, 2);
    ASSERT_TRUE(waitFor([&] { return !st.params.loader.get_params_request; }, 10000));
    QList<QByteArray> load;
    for (const QByteArray &c : st.sim.commands())
        if (c != "RR" && c != "ZG" && c != "TG" && !c.startsWith('\x01'))
            load << c;
    EXPECT_EQ(load, (QList<QByteArray>{"PG0000FFFFFFFF", "PG00000000FFFF", "PG0002FFFFFFFE", "PG00020000FFFE",
                                       "PG00020001FFFE", "DS0000"}));
    EXPECT_EQ(st.params.program_params[1].Value, 12);
    EXPECT_EQ(st.params.step_params[0][3].Value, 16200);
}
