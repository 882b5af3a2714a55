/*
 * Simulates the screw controller for end-to-end tests. Command frames arrive over one TCP client
 * or the raw pseudo-terminal. consume() splits them out of a buffer per transport, handle() logs
 * them, and answerFor() and reply() answer them, optionally held back or garbled; each answer goes
 * back on the transport its command came from. push() sends live samples and result frames by UDP
 * to the ports the program announced or setUdpTargets() gave, or else on the command line. A
 * script, which runScript() parses into steps, drives status, samples and results over time,
 * pausing on waits and on the next status poll.
 */
#include "sim_controller.h"

#include "link/frames.h"

#include <QFile>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

QByteArray pad(const QByteArray &text, int width)
{
    // The third argument truncates as well as pads, so a field never outgrows its width:
    // pad("ABC", 5) gives "ABC  ".
    return text.leftJustified(width, ' ', true);
}

QByteArray num(double value, int width, int decimals = 2)
{
    // Fixed-point text, right-aligned and truncated to the width: num(12.5, 10) gives five blanks
    // followed by "12.50".
    return QByteArray::number(value, 'f', decimals).rightJustified(width, ' ', true);
}

// Places text at a 1-based position of a frame under construction.
void put(QByteArray &frame, int pos, const QByteArray &text)
{
    // Grows the frame with blanks so a field can start past the current end. For example, putting
    // "RR" at position 2 of a one-byte frame gives size 3; fields inside the frame overwrite in
    // place.
    if (frame.size() < pos - 1 + text.size())
        frame.resize(pos - 1 + text.size(), ' ');
    frame.replace(pos - 1, text.size(), text);
}

// Turns each backslash-x escape with two hex digits into that byte and copies every other
// character unchanged: "a\x02b" becomes the bytes a, 0x02, b.
QByteArray unescape(const QString &text)
{
    QByteArray out;
    const QByteArray in = text.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        // i + 3 < size requires both digits to be present; an escape cut short at the end is
        // copied as plain text.
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            out.append(char(in.mid(i + 2, 2).toInt(nullptr, 16)));
            // Together with the loop's ++i this moves past all four characters of the escape.
            i += 3;
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

} // namespace

SimController::SimController(QObject *parent) : QObject(parent)
{
    clock.start();
    // Serves one client at a time. A new connection replaces the previous one, which is deleted
    // later, and any partial frame in the buffer is dropped.
    connect(&server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            if (client)
                client->deleteLater();
            client = s;
            tcp_buffer.clear();
            connect(s, &QTcpSocket::readyRead, this, &SimController::onTcpData);
        }
    });
    // Port 0 lets the system choose a free localhost port, so datagrams have a source before
    // bindUdpSource() is called.
    udp.bind(QHostAddress::LocalHost, 0);
}

SimController::~SimController()
{
    // Deleted in the destructor body, which runs before the pty member closes its descriptor.
    delete pty_notifier;
}

bool SimController::listenTcp(quint16 port, const QHostAddress &address)
{
    return server.listen(address, port);
}

QString SimController::openPty()
{
    // A second call returns the same path and adds no second notifier.
    if (!pty.isOpen()) {
        if (!pty.open())
            return QString();
        pty_notifier = new QSocketNotifier(pty.master(), QSocketNotifier::Read, this);
        connect(pty_notifier, &QSocketNotifier::activated, this, &SimController::onPtyData);
    }
    return pty.path();
}

void SimController::closePty()
{
    // The notifier first: it must never watch a closed descriptor.
    delete pty_notifier;
    pty_notifier = nullptr;
    pty.close();
    pty_buffer.clear();
}

void SimController::setUdpTargets(const QHostAddress &pc, quint16 graph, quint16 results)
{
    udp_target = pc;
    graph_port = graph;
    results_port = results;
}

bool SimController::bindUdpSource(const QHostAddress &address)
{
    udp.close();
    return udp.bind(address, 0);
}

bool SimController::registerDevice(const QString &file, const QString &usb_serial, const QString &path,
                                   bool iobox, const QString &type)
{
    QFile f(file);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return false;
    const QString pid = iobox ? QStringLiteral("0003") : QStringLiteral("5158");
    // Appends one line "id;name;path" per device. The id embeds type and usb_serial, and any
    // spaces in the id become underscores.
    QString id = QStringLiteral("USB\\VID_4B7E&PID_%1\\6&1A2B3C::%2_::%3").arg(pid, type, usb_serial);
    id.replace(' ', '_');
    const QString name = iobox ? QStringLiteral("sq-IOBOX") : QStringLiteral("sq-SENSOR");
    f.write((id + ';' + name + ';' + path + '\n').toLocal8Bit());
    return true;
}

QList<QByteArray> SimController::commands() const
{
    QList<QByteArray> out;
    for (const Received &r : received) {
        // Strips STX, the two checksum characters and ETX, leaving the command text: STX "RR",
        // checksum, ETX gives "RR". Other frames, such as SOH port announcements, are listed
        // whole.
        if (r.frame.startsWith(frames::STX) && r.frame.size() >= 4)
            out << r.frame.mid(1, r.frame.size() - 4);
        else
            out << r.frame;
    }
    return out;
}

void SimController::onTcpData()
{
    if (!client)
        return;
    // Appended before consume(), because a frame may arrive split across several reads.
    tcp_buffer += client->readAll();
    consume(tcp_buffer, false);
}

void SimController::onPtyData()
{
    pty_buffer += pty.readAll();
    consume(pty_buffer, true);
}

void SimController::consume(QByteArray &buffer, bool pty)
{
    // Command frames STX .. ETX and the port announcement SOH .. EOT.
    qsizetype start = -1, done = 0;
    // A start byte (STX or SOH) restarts the frame and discards any unfinished one before it. An
    // end byte (ETX or EOT) without a start is ignored. A frame counts as complete at its end byte
    // whichever kind of start it had.
    for (qsizetype i = 0; i < buffer.size(); ++i) {
        const char c = buffer[i];
        if (c == frames::STX || c == frames::SOH) {
            start = i;
        } else if ((c == frames::ETX || c == frames::EOT) && start >= 0) {
            handle(buffer.mid(start, i - start + 1), pty);
            start = -1;
            done = i + 1;
        }
    }
    // Keeps only an unfinished frame, or drops everything up to the last complete one: "xx", STX,
    // "AB", ETX, STX, "C" leaves STX "C".
    buffer.remove(0, start >= 0 ? start : done);
}

void SimController::handle(const QByteArray &frame, bool pty)
{
    // Every frame, announcements included, is logged with its arrival time and transport, even in
    // Silent mode.
    received.append({clock.elapsed(), frame, pty});
    // Remembered so that push() on the command channel answers on the transport used last.
    last_from_pty = pty;
    emit frameReceived(frame);
    if (frame.startsWith(frames::SOH)) {
        if (frame.mid(1, 2) == "SP") {
            // Reads the graph port from the four hex digits after "SP" and the results port from
            // the next four: "SP1F901F91" gives 8080 and 8081.
            graph_port = quint16(frame.mid(3, 4).toUInt(nullptr, 16));
            results_port = quint16(frame.mid(7, 4).toUInt(nullptr, 16));
        }
        return;
    }
    if (mode == Mode::Silent)
        return;
    // The command text without STX, checksum and ETX.
    const QByteArray command = frame.mid(1, frame.size() - 4);
    reply(answerFor(command), pty);
}

QByteArray SimController::answerFor(const QByteArray &cmd)
{
    // Order of precedence: the hook first, then a fixed answer for the exact command, then the
    // built-in replies chosen by the first two letters.
    if (answer_hook) {
        if (std::optional<QByteArray> a = answer_hook(cmd))
            return *a;
    }
    if (answers.contains(cmd))
        return answers.value(cmd);
    const QByteArray kind = cmd.left(2);
    // The simulated clock: real time plus the offset set by the last valid TS.
    const QDateTime now = QDateTime::currentDateTime().addMSecs(clock_offset_ms);
    if (kind == "VG") {
        // Without a controller version the answer carries only the 16-character sensor field.
        if (controller_version.isEmpty())
            return "VG" + pad(sensor_version, 16);
        return "VG" + pad(controller_version, 16) + pad(sensor_version, 16);
    }
    if (kind == "NG")
        return "NG" + frames::hex(programs, 4) + frames::hex(steps, 4);
    if (kind == "SG") {
        if (controller_version.isEmpty())
            return "SG" + pad(sensor_serial, 12);
        return "SG" + pad(controller_serial, 12) + pad(sensor_serial, 12);
    }
    if (kind == "TG")
        return "TG" + now.toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
    if (kind == "TR")
        return "TR" + clock_set.toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
    if (kind == "TS") {
        // TS carries yyMMddHHmmss after its two letters, and the "20" prefix makes it a four-digit
        // year. An unparsable time leaves clock and offset unchanged. TS then falls through to the
        // plain acknowledgement.
        const QDateTime set = QDateTime::fromString("20" + QString::fromLatin1(cmd.mid(2, 12)),
                                                    QStringLiteral("yyyyMMddHHmmss"));
        if (set.isValid()) {
            clock_set = set;
            clock_offset_ms = QDateTime::currentDateTime().msecsTo(set);
        }
    }
    if (kind == "ZG") {
        QByteArray a = "ZG";
        for (int c : counters)
            a += frames::hex(c, 8);
        return a;
    }
    // Clears every counter and then, like other unmatched commands, gets the plain
    // acknowledgement.
    if (cmd == "ZC11111")
        std::fill(std::begin(counters), std::end(counters), 0);
    if (kind == "RR") {
        // A pending poll step resumes only once. The zero-time timer fires after this answer has
        // been written, so the program sees this status before the script's next step changes it.
        if (std::exchange(awaiting_poll, false)) // after this answer has gone out
            QTimer::singleShot(0, this, &SimController::scriptStep);
        // Only the text between STX and the checksum, because reply() frames it again.
        return statusAnswer().mid(1, statusAnswer().size() - 4);
    }
    // Plain acknowledgement: "A" followed by the command's two letters, so "ZC11111" gives "AZC".
    return "A" + kind;
}

void SimController::reply(const QByteArray &text, bool pty)
{
    QByteArray frame = answerFrame(text);
    if (mode == Mode::Garble) {
        // Noise in front and a wrong checksum: the PC must cope with both.
        frame.replace(frame.size() - 3, 2, "??");
        frame.prepend("\x7f\x55#");
    }
    if (answers_held) {
        // Held frames keep their transport and are written in order by holdAnswers(false).
        held.append({frame, pty});
        return;
    }
    writeCommand(frame, pty);
}

void SimController::holdAnswers(bool hold)
{
    answers_held = hold;
    if (hold)
        return;
    // std::exchange empties held before the writes, so the list is already clear while they run.
    for (const auto &[frame, pty] : std::exchange(held, {}))
        writeCommand(frame, pty);
}

void SimController::writeCommand(const QByteArray &bytes, bool pty)
{
    // Falls back to the TCP client when the pty is closed; with neither, the bytes are dropped.
    if (pty && this->pty.isOpen()) {
        this->pty.write(bytes);
    } else if (client) {
        client->write(bytes);
        client->flush();
    }
}

void SimController::push(Channel ch, const QByteArray &bytes)
{
    // A Graph or Results push with no known port goes out on the command line instead.
    const quint16 port = ch == Channel::Graph ? graph_port : ch == Channel::Results ? results_port : 0;
    if (ch != Channel::Command && port != 0) {
        udp.writeDatagram(bytes, udp_target, port);
        return;
    }
    // On the command line the pty is used when it is open and either the last command came from it
    // or there is no TCP client.
    const bool pty = this->pty.isOpen() && (last_from_pty || !client);
    writeCommand(bytes, pty);
}

QByteArray SimController::answerFrame(const QByteArray &text)
{
    QByteArray f;
    f.append(frames::STX);
    f.append(text);
    // The checksum covers only the text; it is written as two hex digits before ETX.
    f.append(frames::hex(frames::checksum(text), 2));
    f.append(frames::ETX);
    return f;
}

void SimController::recordResult(int code, double torque, double angle, double time)
{
    status.total_torque = torque;
    status.total_angle = angle;
    status.total_time = time;
    // Total, OK, not OK.
    ++counters[0];
    // counters[0] counts every result, [1] those with code 1 and [2] all others, the same order ZG
    // reports them in.
    ++counters[code == 1 ? 1 : 2];
}

QByteArray SimController::statusAnswer() const
{
    // Fields sit at fixed 1-based positions. Step block k, 28 characters long, starts at 104 +
    // 28k, and only block 0 carries the totals. The checksum covers everything after STX.
    QByteArray f(1, frames::STX);
    put(f, 2, "RR");
    put(f, 4, frames::hex(status.error, 4));
    put(f, 8, frames::hex(status.program, 4));
    put(f, 12, frames::hex(status.status, 4));
    put(f, 16, frames::hex(status.step, 4));
    put(f, 20, num(status.torque, 10));
    put(f, 30, num(status.angle, 11, 1));
    put(f, 41, num(status.total_torque, 10));
    put(f, 51, num(status.total_angle, 11, 1));
    put(f, 62, num(status.total_time, 7, 3));
    put(f, 69, frames::hex(1000, 8));
    put(f, 77, frames::hex(240, 2));
    put(f, 79, frames::hex(status.din, 4));
    put(f, 83, frames::hex(status.dout, 4));
    put(f, 87, frames::hex(35 * 16, 4));
    put(f, 94, num(status.speed, 10));
    for (int k = 0; k < 8; ++k) {
        put(f, 104 + 28 * k, num(k == 0 ? status.total_torque : 0, 10));
        put(f, 114 + 28 * k, num(k == 0 ? status.total_angle : 0, 11, 1));
        put(f, 125 + 28 * k, num(k == 0 ? status.total_time : 0, 7, 3));
    }
    put(f, 328, frames::hex(status.motor, 2));
    put(f, 330, frames::hex(0, 4));
    put(f, 334, frames::hex(0, 4));
    put(f, 338, "I");
    put(f, 339, num(0, 10));
    put(f, 349, num(0, 10));
    for (int j = 0; j < 9; ++j)
        put(f, 359 + 11 * j, num(0, 11, 1));
    // Everything after STX, for the checksum.
    const QByteArray text = f.mid(1);
    f.append(frames::hex(frames::checksum(text), 2));
    f.append(frames::ETX);
    return f;
}

QByteArray SimController::liveSample(double torque, double angle, int counter, int step, double speed,
                                     double power)
{
    // Framed by ACK and BS with no checksum; the counter is four hex digits, so callers mask it to
    // 16 bits.
    QByteArray f(1, frames::ACK);
    put(f, 2, "0");
    put(f, 3, num(torque, 10, 3));
    put(f, 13, num(0, 10, 3));
    put(f, 23, num(angle, 11, 2));
    put(f, 34, "1");
    put(f, 35, "      ");
    put(f, 41, frames::hex(counter, 4));
    put(f, 45, num(speed, 10, 1));
    put(f, 55, num(power, 11, 1));
    put(f, 66, QByteArray::number(step).rightJustified(2, ' '));
    put(f, 68, "----------");
    put(f, 78, "----------");
    f.append(frames::BS);
    return f;
}

QByteArray SimController::idleSample(int counter)
{
    QByteArray f(1, frames::ACK);
    put(f, 2, "0");
    put(f, 3, "IDLE      ");
    put(f, 13, num(0, 10, 3));
    put(f, 23, num(0, 11, 2));
    put(f, 34, "1");
    put(f, 35, "      ");
    put(f, 41, frames::hex(counter, 4));
    f.append(frames::BS);
    return f;
}

QByteArray SimController::resultFrame(int program, int code, double torque, double angle, double time) const
{
    // Framed by SO and SI with no checksum; step block k at 55 + 28k holds the totals only for k =
    // 0.
    QByteArray f(1, frames::SO);
    put(f, 2, "A");
    put(f, 3, pad(sensor_serial, 12));
    put(f, 15, frames::hex(program, 4));
    put(f, 19, frames::hex(code, 4));
    put(f, 23, frames::hex(0, 4));
    put(f, 27, num(torque, 10));
    put(f, 37, num(angle, 11, 1));
    put(f, 48, num(time, 7, 3));
    for (int k = 0; k < 8; ++k) {
        put(f, 55 + 28 * k, num(k == 0 ? torque : 0, 10));
        put(f, 65 + 28 * k, num(k == 0 ? angle : 0, 11, 1));
        put(f, 76 + 28 * k, num(k == 0 ? time : 0, 7, 3));
    }
    const auto [min_target, max_target] =
        target_torques ? target_torques(torque) : std::pair{torque * 0.9, torque * 1.1};
    put(f, 279, num(min_target, 10));
    put(f, 289, num(max_target, 10));
    put(f, 299, "I");
    put(f, 300, num(0, 10));
    f.append(frames::SI);
    return f;
}

// ---- Script ----------------------------------------------------------------
//
// One command per line, '#' starts a comment:
//   wait <ms>                          pause
//   poll                               wait for the next status poll "RR": a
//                                      program polls only when connected and
//                                      not loading parameters
//   status <code> [torque]             what the next "RR" answers report
//   error <code>                       the controller error they report
//   live <count> <peak torque> <ms> [graph|command]
//                                      a rundown's live samples, spread over ms
//   idle [graph|command]               one idle live sample
//   result <code> <torque> <angle> <time> [results|command]
//                                      a result frame; the status answers
//                                      report its totals, the counters count it
//   rundown <code> <torque> <angle> <time> [graph|command] [results|command]
//                                      a whole rundown that tells one story:
//                                      status running, live samples 1 ms apart
//                                      in real time up to the result's time and
//                                      angle (the status following them), then
//                                      the final status, the result and idle
//   raw <graph|results|command> <text with \xNN escapes>

void SimController::runScript(const QString &script, bool loop)
{
    // Unknown or missing channel names give the fallback.
    auto channel = [](const QString &name, Channel fallback) {
        if (name == QLatin1String("graph"))
            return Channel::Graph;
        if (name == QLatin1String("results"))
            return Channel::Results;
        if (name == QLatin1String("command"))
            return Channel::Command;
        return fallback;
    };
    steps_.clear();
    for (const QString &raw : script.split('\n')) {
        // Drops everything after '#' and splits the rest on spaces; unknown commands are skipped
        // without notice, and missing or unparsable numbers become 0.
        const QString line = raw.section('#', 0, 0).trimmed();
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        const QString op = w[0];
        if (op == QLatin1String("wait")) {
            steps_.append(ScriptStep{w.value(1).toInt(), {}});
        } else if (op == QLatin1String("poll")) {
            steps_.append(ScriptStep{0, {}, true});
        } else if (op == QLatin1String("status")) {
            const int code = w.value(1).toInt();
            const double torque = w.value(2).toDouble();
            steps_.append(ScriptStep{0, [this, code, torque] {
                                         status.status = code;
                                         status.torque = torque;
                                         // Status 0 leaves the totals alone; any other code also
                                         // sets the total torque.
                                         if (code != 0)
                                             status.total_torque = torque;
                                     }});
        } else if (op == QLatin1String("error")) {
            const int code = w.value(1).toInt();
            steps_.append(ScriptStep{0, [this, code] { status.error = code; }});
        } else if (op == QLatin1String("idle")) {
            const Channel ch = channel(w.value(1), Channel::Graph);
            steps_.append(ScriptStep{0, [this, ch] { push(ch, idleSample(script_counter++ & 0xFFFF)); }});
        } else if (op == QLatin1String("live")) {
            const int count = w.value(1).toInt();
            const double peak = w.value(2).toDouble();
            addLiveSteps(count, w.value(3).toInt(), channel(w.value(4), Channel::Graph),
                         [this, count, peak](int i) {
                             // x runs from 0 to 1 across the samples, and count - 1 is clamped to
                             // at least 1, so a single sample gets x = 0. Torque rises as x
                             // squared, angle goes up to 720 and speed falls from 300.
                             const double x = double(i) / std::max(1, count - 1);
                             return liveSample(peak * x * x, 720.0 * x, script_counter++ & 0xFFFF, 1,
                                               300.0 * (1 - x), peak * 30 * x);
                         });
        } else if (op == QLatin1String("rundown")) {
            addRundownSteps(w.value(1).toInt(), w.value(2).toDouble(), w.value(3).toDouble(),
                            w.value(4).toDouble(), channel(w.value(5), Channel::Graph),
                            channel(w.value(6), Channel::Results));
        } else if (op == QLatin1String("result")) {
            const int code = w.value(1).toInt();
            const double t = w.value(2).toDouble(), a = w.value(3).toDouble(), s = w.value(4).toDouble();
            const Channel ch = channel(w.value(5), Channel::Results);
            steps_.append(ScriptStep{0, [this, code, t, a, s, ch] {
                                         recordResult(code, t, a, s);
                                         push(ch, resultFrame(status.program, code, t, a, s));
                                     }});
        } else if (op == QLatin1String("raw")) {
            const Channel ch = channel(w.value(1), Channel::Command);
            // Keeps everything after the second word, spaces included: "raw command A B" sends "A
            // B".
            const QByteArray bytes = unescape(line.section(' ', 2));
            steps_.append(ScriptStep{0, [this, ch, bytes] { push(ch, bytes); }});
        }
    }
    // The first step runs on the next event-loop pass, after runScript() has returned.
    script_pos = 0;
    script_loop = loop;
    script_running = true;
    awaiting_poll = false;
    QTimer::singleShot(0, this, &SimController::scriptStep);
}

void SimController::addLiveSteps(int count, int ms, Channel ch, const std::function<QByteArray(int)> &sample)
{
    // Spreads the samples over chunks of about 10 ms: count 20 over 50 ms gives 5 chunks with
    // samples 0-3, 4-7 and so on, each followed by a 10 ms wait.
    const int chunks = std::max(1, ms / 10);
    for (int c = 0; c < chunks; ++c) {
        // Integer boundaries that together cover every index from 0 to count - 1 exactly once.
        const int from = count * c / chunks, to = count * (c + 1) / chunks;
        steps_.append(ScriptStep{0, [this, from, to, ch, sample] {
                                     QByteArray bytes;
                                     for (int i = from; i < to; ++i)
                                         bytes += sample(i);
                                     push(ch, bytes);
                                 }});
        steps_.append(ScriptStep{10, {}});
    }
}

void SimController::addRundownSteps(int code, double torque, double angle, double time, Channel graph,
                                    Channel results)
{
    // One sample per millisecond (interval code 1), the last one at the
    // result's time and angle. The torque rises to the result's, while the
    // spindle slows down to a stop as it does: angle = A (2x - x^2), so the
    // speed falls from 2A/T to 0 and speed, power and angle agree.
    const int count = std::max(1, int(std::lround(time * 1000)));
    // Clears the status so polls before the first sample show nothing of an earlier rundown.
    steps_.append(ScriptStep{0, [this] {
                                 status.status = 0;
                                 status.torque = status.angle = status.speed = 0;
                                 status.total_torque = status.total_angle = status.total_time = 0;
                             }});
    // ms equals count, so the samples arrive over about time seconds: time 0.25 gives 250 samples
    // in 25 chunks.
    addLiveSteps(count, count, graph, [this, count, torque, angle, time](int i) {
        // (i + 1) / count makes the last sample x = 1, which is the full torque and angle.
        const double x = double(i + 1) / count;
        const double t = torque * x * x, a = angle * (2 * x - x * x);
        // The angle's rate is A(2 - 2x)/T degrees per second; dividing by 6 turns it into rpm (360
        // degrees per turn, 60 s per minute). The power below is torque times 2π·rpm/60.
        const double rpm = angle * (2 - 2 * x) / time / 6;
        // The status answers polled meanwhile show the rundown so far.
        status.torque = status.total_torque = t;
        status.angle = status.total_angle = a;
        status.total_time = (i + 1) * 0.001;
        status.speed = rpm;
        return liveSample(t, a, script_counter++ & 0xFFFF, 1, rpm, t * 2 * M_PI * rpm / 60);
    });
    // Final status with the speed at 0, then the counters and the result frame.
    steps_.append(ScriptStep{0, [this, code, torque, angle, time, results] {
                                 status.status = code;
                                 status.torque = torque;
                                 status.angle = angle;
                                 status.speed = 0;
                                 recordResult(code, torque, angle, time);
                                 push(results, resultFrame(status.program, code, torque, angle, time));
                             }});
    steps_.append(ScriptStep{0, [this, graph] { push(graph, idleSample(script_counter++ & 0xFFFF)); }});
}

void SimController::stopScript()
{
    script_running = false;
    awaiting_poll = false;
}

void SimController::scriptStep()
{
    // Runs steps back to back until one waits for a poll or a time, then returns; a single-shot
    // timer or the next "RR" resumes it. After stopScript() the loop, and any timer still pending,
    // returns at once.
    while (script_running) {
        if (script_pos >= steps_.size()) {
            // At the end a looping, non-empty script starts again at step 0; otherwise it stops
            // and emits scriptFinished once.
            if (!script_loop || steps_.isEmpty()) {
                script_running = false;
                emit scriptFinished();
                return;
            }
            script_pos = 0;
        }
        const ScriptStep &step = steps_[script_pos++];
        if (step.action)
            step.action();
        // The action runs before the pause, so a step's own delay or poll wait comes after its
        // effect.
        if (step.until_poll) {
            awaiting_poll = true;
            return;
        }
        if (step.wait_ms > 0) {
            QTimer::singleShot(step.wait_ms, this, &SimController::scriptStep);
            return;
        }
    }
}
