#pragma once
// TComPort: a serial-port component for line devices such as a barcode
// scanner. Received bytes are read on the GUI thread when the port reports
// them and handed to ReceiveCallBack, either as they come (rmRAW) or cut into
// pieces that end with the terminator (rmTERM). Every piece reaches the
// callback through the event queue, never from inside the read itself, so a
// callback may open a modal dialog and still receive the next piece while
// that dialog runs.
//
// Port names are device paths (/dev/ttyUSB0). Line settings and queue sizes
// take effect at the next Open. Open and the terminator raise EComError.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QTimer;

enum TParity { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TStopBit { sbONE, sbONE5, snTWO };
enum TReceiveMode { rmRAW, rmTERM };

class EComError : public std::runtime_error {
public:
    explicit EComError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

class TComPort : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TComPort *Sender)>;
    using TReceiveProc = std::function<void(const QByteArray &Data)>;
    using TStatusChanged = std::function<void(bool Status)>;

    // In rmTERM mode, text that never brings a terminator is kept up to this
    // many bytes; beyond it the oldest bytes are dropped.
    static constexpr qsizetype RxBufLimit = 64 * 1024;
    // How often the modem lines are looked at while a line event is set.
    static constexpr int ModemPollMs = 50;

    explicit TComPort(QObject *owner = nullptr);
    ~TComPort() override;

    // ---- Properties ----
    QString Port = QStringLiteral("/dev/ttyS0");
    quint32 Baud = 9600;
    quint8 DataBits = 8;
    TParity Parity = ptNONE;
    TStopBit StopBits = sbONE;
    quint32 WinQSizeIn = 8192;  // receive buffer of the open port
    quint32 WinQSizeOut = 8192; // kept for the settings; writes are queued without a limit here
    TReceiveMode ReceiveMode = rmTERM;
    // "#" and the decimal code of each byte ("#13#10" for CR LF).
    QString Terminator() const;
    void setTerminator(const QString &value);
    QByteArray terminatorBytes() const { return FTerminator; }

    // ---- Events (assign the modem-line events before Open) ----
    TNotifyEvent OnPortOpen;
    TNotifyEvent OnPortClose;
    TReceiveProc ReceiveCallBack;
    TStatusChanged OnCTSChanged;
    TStatusChanged OnDSRChanged;
    TStatusChanged OnRingChanged;
    TStatusChanged OnRLSDChanged;
    TNotifyEvent OnError; // the port failed while reading

    // ---- Operations ----
    // Nothing when already open. Raises EComError when the device cannot be
    // opened or refuses a line setting; the component then stays closed.
    // DTR and RTS are low after Open.
    //
    // A device that goes away while open (unplugged) is released at once
    // and reported once through OnError; the component stays open, sends
    // nothing and receives nothing, and the next Open opens it anew.
    void Open();
    // Nothing when closed.
    void Close();
    bool IsOpen() const { return FOpen; }
    // The device went away while open (see Open).
    bool IsLost() const { return FLost; }
    // Queues all bytes for writing and returns; nothing when closed.
    void Send(const QByteArray &Data);
    // Raise or drop a line; nothing when closed. A device without modem
    // lines (a pseudo-terminal) ignores it.
    void SetDTR(bool Status);
    void SetRTS(bool Status);

    // Text of s before the first Separator, removed from s with the
    // separator; all of s (emptied) when there is none.
    static QByteArray NextToken(QByteArray &s, char Separator);
    static QString ParityToStr(TParity p);
    static int StrToParity(const QString &name); // -1 for an unknown name
    static QString StopbToStr(TStopBit s);
    static int StrToStopb(const QString &name); // -1 for an unknown name
    // Appends the device path of every serial port that can be opened now.
    static void EnumPorts(QStringList *PortList);

    // What rmTERM holds back while waiting for a terminator.
    const QByteArray &RxBuf() const { return FRxBuf; }

private:
    void HandleReceive();
    void deliver(const QByteArray &piece);
    void pollModemLines();
    bool anyLineEvent() const;
    [[noreturn]] void failOpen(const QString &reason);

    QSerialPort port;
    QTimer *modemTimer = nullptr;
    QSerialPort::PinoutSignals lastSignals;
    bool FOpen = false;
    bool FLost = false;
    unsigned FGeneration = 0; // one per open, so a late release leaves a new open alone
    bool quietErrors = false; // modem-line calls that a device may refuse
    QByteArray FTerminator = QByteArrayLiteral("\r\n");
    QByteArray FRxBuf;
};
