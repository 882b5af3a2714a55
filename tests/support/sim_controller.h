#pragma once
// A simulated tightening controller for tests and demos. It speaks the frame
// protocol over TCP (and UDP towards the PC) on loopback and over a
// pseudo-terminal, answers every command the program sends, records every
// frame it receives and pushes status changes, live samples and result frames.
#include "raw_pty.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <functional>
#include <optional>
#include <utility>

class SimController : public QObject {
    Q_OBJECT
public:
    enum class Mode { Normal, Silent, Garble };
    enum class Channel { Command, Graph, Results }; // Command: the TCP link or the pty

    struct Received {
        qint64 ms;        // since the simulator started
        QByteArray frame; // as received, start and end bytes included
        bool pty;         // came over the pseudo-terminal
    };

    // What the status answer "RR" reports.
    struct Status {
        int error = 0, program = 0, status = 1, step = 0;
        double torque = 0, angle = 0, total_torque = 0, total_angle = 0, total_time = 0, speed = 0;
        int din = 0, dout = 0, motor = 0;
    };

    explicit SimController(QObject *parent = nullptr);
    ~SimController() override;

    // Transports. listenTcp takes port 0 for any free port.
    bool listenTcp(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 tcpPort() const { return server.serverPort(); }
    bool tcpConnected() const { return client && client->state() == QAbstractSocket::ConnectedState; }
    // The link drops: the TCP connection is cut at once (no orderly close).
    void dropTcpClient()
    {
        if (client)
            client->abort();
    }
    // Opens a pseudo-terminal in raw mode and returns the path the program opens.
    QString openPty();
    QString ptyPath() const { return pty.path(); }
    // The sensor is unplugged: the pseudo-terminal goes away, both sides.
    // openPty() afterwards plugs in a new one (under a new path).
    void closePty();
    // Where pushed UDP frames go; normally learned from the "SP" announcement.
    void setUdpTargets(const QHostAddress &pc, quint16 graph_port, quint16 results_port);
    // Source address of the simulator's UDP datagrams (default 127.0.0.1).
    bool bindUdpSource(const QHostAddress &address);

    // Appends "<id>;<name>;<device path>" to a devices file (the program's
    // SPINDORA_DEVICES list); id is built as a sensor or an I/O box.
    static bool registerDevice(const QString &file, const QString &usb_serial, const QString &path,
                               bool iobox = false, const QString &type = QStringLiteral("sq-TORQUE"));

    void setMode(Mode m) { mode = m; }
    // While held, answers wait and go out in order when released: a frame
    // pushed meanwhile is never cut by an answer, as with a real controller.
    void holdAnswers(bool hold);
    Mode currentMode() const { return mode; }

    // Identity and state of the simulated controller.
    QByteArray controller_version = "V2.04.03"; // empty: a sensor without controller
    QByteArray sensor_version = "V1.10.07";
    QByteArray controller_serial = "CTRL00000001";
    QByteArray sensor_serial = "SENSOR000001";
    int programs = 4, steps = 3;
    int counters[5] = {10, 9, 1, 0, 0};
    qint64 clock_offset_ms = 0; // controller clock minus PC clock
    QDateTime clock_set = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    Status status;

    // Answers by exact command text (answer text without STX, checksum and
    // ETX); extend it for parameter answers. answer_hook, when set, is asked
    // first and may return an answer text.
    QMap<QByteArray, QByteArray> answers;
    std::function<std::optional<QByteArray>(const QByteArray &command)> answer_hook;
    // The minimum and maximum target torque that a result frame carries for
    // a result of this torque; without it, 90 % and 110 % of the torque.
    std::function<std::pair<double, double>(double torque)> target_torques;

    // The answer text the controller gives to a command text, without any
    // transport: for tests that drive the link tick by tick.
    QByteArray answerTo(const QByteArray &command) { return answerFor(command); }

    // Everything received, in order, with timestamps.
    QList<Received> received;
    // Command texts received (framing and checksum stripped), in order.
    QList<QByteArray> commands() const;
    void clearReceived() { received.clear(); }
    qint64 elapsed() const { return clock.elapsed(); }
    quint16 announcedGraphPort() const { return graph_port; }
    quint16 announcedResultsPort() const { return results_port; }

    // Raw bytes to the PC on a channel.
    void push(Channel ch, const QByteArray &bytes);
    // A rundown has ended with this result: the status answers report its
    // totals from now on, and the counters count it.
    void recordResult(int code, double torque, double angle, double time);
    // Frame builders (the layouts the PC reads).
    QByteArray statusAnswer() const;
    static QByteArray liveSample(double torque, double angle, int counter, int step = 1, double speed = 0,
                                 double power = 0);
    static QByteArray idleSample(int counter);
    QByteArray resultFrame(int program, int code, double torque, double angle, double time) const;
    static QByteArray answerFrame(const QByteArray &text); // STX text checksum ETX

    // A script of timed pushes (its commands: sim_controller.cpp).
    void runScript(const QString &script, bool loop = false);
    void stopScript();

signals:
    void frameReceived(const QByteArray &frame);
    void scriptFinished();

private:
    void onTcpData();
    void onPtyData();
    void consume(QByteArray &buffer, bool pty);
    void handle(const QByteArray &frame, bool pty);
    QByteArray answerFor(const QByteArray &command);
    void reply(const QByteArray &text, bool pty);
    void writeCommand(const QByteArray &bytes, bool pty);
    void scriptStep();
    // Script steps that push count live samples spread over ms, in chunks
    // 10 ms apart; sample(i) builds sample i.
    void addLiveSteps(int count, int ms, Channel ch, const std::function<QByteArray(int)> &sample);
    void addRundownSteps(int code, double torque, double angle, double time, Channel graph, Channel results);

    QElapsedTimer clock;
    QTcpServer server;
    QPointer<QTcpSocket> client;
    QByteArray tcp_buffer, pty_buffer;
    RawPty pty;
    QSocketNotifier *pty_notifier = nullptr;
    bool last_from_pty = false;
    QUdpSocket udp;
    QHostAddress udp_target = QHostAddress::LocalHost;
    quint16 graph_port = 0, results_port = 0;
    Mode mode = Mode::Normal;
    bool answers_held = false;
    QList<std::pair<QByteArray, bool>> held; // framed answer, to the pty
    // Script state.
    struct ScriptStep {
        int wait_ms;
        std::function<void()> action;
        bool until_poll = false; // then waits for the next "RR"
    };
    QList<ScriptStep> steps_;
    int script_pos = 0;
    bool script_loop = false;
    int script_counter = 0;
    bool script_running = false;
    bool awaiting_poll = false; // the script goes on at the next status poll
};
