#pragma once
// A simulated I/O box on a pseudo-terminal, beside the simulated controller.
// It records the output ("OS") and LED ("LS") frames the program sends, with
// the time they arrived, and sends status frames built from its state: whole,
// split over two writes, behind noise or next to acknowledgements.
#include "raw_pty.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <array>

class SimIoBox : public QObject {
    Q_OBJECT
public:
    static constexpr char STX = 0x02, ETX = 0x03, ACK = 0x06, BS = 0x08;
    static constexpr int STATUS_LENGTH = 79; // ACK, positions 2 to 78, BS

    // What the box reports in its status frames.
    struct State {
        std::array<bool, 8> holder{}; // true: a bit sits in holder i
        int elbow = 0x0C47;           // 3142 (0C46) or less: left arm side
        int x = 0, y = 0, z = 0;
        std::array<bool, 3> key{}; // pressed
        int inputs = 0;
    };

    struct Received {
        qint64 ms;        // since the box was created
        QByteArray frame; // STX .. ETX as received
    };

    explicit SimIoBox(QObject *parent = nullptr);
    ~SimIoBox() override;

    // Opens the pseudo-terminal (raw) and returns the path the program opens.
    QString openPty();
    QString ptyPath() const { return pty.path(); }
    // Lists the pseudo-terminal as an I/O box with that USB serial number in
    // a devices file (the program's SPINDORA_DEVICES list).
    bool registerIn(const QString &devices_file, const QString &usb_serial) const;

    State state;
    // Every received frame is answered with an acknowledgement.
    bool acknowledge = false;
    // Every received output frame is answered with a status frame (behind the
    // acknowledgement, in the same write).
    bool status_on_output = false;

    QList<Received> received;
    // The received frames of one kind ("OS" or "LS"), in order.
    QList<Received> framesOf(const QByteArray &kind) const;
    qint64 elapsed() const { return clock.elapsed(); }

    // Frame builders and readers.
    static QByteArray statusFrame(const State &s);
    QByteArray statusFrame() const { return statusFrame(state); }
    static QByteArray ackFrame(const QByteArray &text = "OK");
    // The output bits of an "OS" frame, -1 when it is not one.
    static int outputBits(const QByteArray &frame);
    // The twelve LED flag bytes of an "LS" frame (bit 0 red, 1 green, 2 blue,
    // 7 blink); empty when it is not one.
    static QList<int> ledFlags(const QByteArray &frame);

    // Raw bytes to the program, at once.
    void push(const QByteArray &bytes);
    void sendStatus() { push(statusFrame()); }
    // The bytes in two writes: the first `at` bytes now, the rest after delay_ms.
    void pushSplit(const QByteArray &bytes, int at, int delay_ms = 40);
    // A status frame from the state every period_ms; 0 stops.
    void sendStatusEvery(int period_ms);

signals:
    void frameReceived(const QByteArray &frame);

private:
    void onData();
    void handle(const QByteArray &frame);

    QElapsedTimer clock;
    RawPty pty;
    QSocketNotifier *notifier = nullptr;
    QByteArray buffer;
    QTimer status_timer;
};
