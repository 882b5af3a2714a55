/*
 * Wraps a QSerialPort as TComPort. Open checks and applies the line settings, drops DTR and RTS,
 * and starts the modem-line poll timer when a line event is assigned; Close undoes this and
 * advances FGeneration. Bytes reach HandleReceive through readyRead, which passes them on whole
 * (rmRAW) or cut at the terminator (rmTERM); deliver queues every piece, so the callback runs from
 * the event queue. The error handler marks a vanished device as lost and releases it. quietErrors
 * is raised around modem-line calls so that a device refusing them does not count as a failure.
 */
#include "platform/com_port.h"

#include "common/str_convert.h"
#include "common/win1252.h"
#include "platform/serial_loss.h"

#include <QSerialPortInfo>
#include <QTimer>

#include <array>

namespace {

// Indexed by the enum values, so the order must follow TParity and TStopBit.
constexpr std::array<const char16_t *, 5> kParityNames = {u"ptNONE", u"ptODD", u"ptEVEN", u"ptMARK",
                                                          u"ptSPACE"};
constexpr std::array<const char16_t *, 3> kStopBitNames = {u"sbONE", u"sbONE5", u"snTWO"};

// Case-insensitive lookup: "PTEVEN" gives 2, and an unknown name gives -1.
template <size_t N> int nameIndex(const std::array<const char16_t *, N> &names, const QString &name)
{
    for (size_t i = 0; i < N; ++i)
        if (name.compare(QString::fromUtf16(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const QString kIllegalTerminator =
    QStringLiteral("Illegal terminator string.\rformat : #<asciicode>#<asciicode>#<...>\rexample: #13#10");
const QString kEmptyTerminator = QStringLiteral("Terminator string cannot be empty!");

// The byte a character code stands for: codes up to 127 as they are, higher
// ones through the 8-bit code page.
char codeByte(int code)
{
    if (code >= 0 && code <= 127)
        return char(code);
    // A negative code or one beyond 16 bits becomes '?'.
    if (code < 0 || code > 0xFFFF)
        return '?';
    return toWin1252(QString(QChar(char16_t(code)))).at(0);
}

// False for any value outside the five enumerators, so Open can refuse it.
bool toQtParity(TParity p, QSerialPort::Parity &out)
{
    switch (p) {
    case ptNONE:
        out = QSerialPort::NoParity;
        return true;
    case ptODD:
        out = QSerialPort::OddParity;
        return true;
    case ptEVEN:
        out = QSerialPort::EvenParity;
        return true;
    case ptMARK:
        out = QSerialPort::MarkParity;
        return true;
    case ptSPACE:
        out = QSerialPort::SpaceParity;
        return true;
    }
    return false;
}

} // namespace

EComError::EComError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

TComPort::TComPort(QObject *owner) : QObject(owner), port(this)
{
    connect(&port, &QSerialPort::readyRead, this, &TComPort::HandleReceive);
    connect(&port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Only a failing read is the device's error; refused modem-line
        // requests and the like are not.
        if (quietErrors || !FOpen || FLost)
            return;
        // Reached only for the first error after the device is gone; FLost then blocks this
        // handler until Close or a new Open.
        if (serial_device_lost(port, e)) {
            // Gone for good: the port is released and reported once.
            FLost = true;
            if (modemTimer)
                modemTimer->stop();
            // A Close or a new Open advances FGeneration, so the condition fails and a late
            // release leaves the newer open alone.
            const unsigned at = FGeneration;
            release_lost_port(port, [this, at] { return FGeneration == at && FLost; });
        }
        // OnError fires only for read and resource errors, not for refused line settings.
        if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && OnError)
            OnError(this);
    });
}

TComPort::~TComPort()
{
    Close();
}

// Each byte becomes '#' and its unsigned decimal code, so CR LF gives "#13#10".
QString TComPort::Terminator() const
{
    QString out;
    for (char c : FTerminator)
        out += u'#' + QString::number(static_cast<unsigned char>(c));
    return out;
}

void TComPort::setTerminator(const QString &value)
{
    FTerminator.clear();
    // "#13#10" leaves "13#10", which NextToken splits into "13" and then "10". "" or "#" leaves
    // nothing and ends in the empty-terminator error.
    QByteArray rest = value.mid(1).toLatin1(); // the leading "#" is taken as read
    while (!rest.isEmpty()) {
        const QByteArray piece = NextToken(rest, '#');
        int code = 0;
        // An empty piece ("#13##10") or a non-number is refused.
        if (piece.isEmpty() || !parseDecimalInt(QString::fromLatin1(piece), code)) {
            // Falls back to CR LF before throwing, so a refused text never leaves a half-built
            // terminator.
            FTerminator = QByteArrayLiteral("\r\n");
            throw EComError(kIllegalTerminator);
        }
        FTerminator += codeByte(code);
    }
    if (FTerminator.isEmpty())
        throw EComError(kEmptyTerminator);
}

void TComPort::failOpen(const QString &reason)
{
    // FOpen is not yet set, so closing the half-opened device leaves the component fully closed.
    if (port.isOpen())
        port.close();
    throw EComError(QStringLiteral("TCOMPORT : cannot open ") + Port + u'\r' + reason);
}

void TComPort::Open()
{
    // A port whose device went away is opened anew: it may be back.
    if (FOpen && FLost)
        Close();
    if (FOpen)
        return;
    port.setPortName(Port);
    if (!port.open(QIODevice::ReadWrite))
        failOpen(port.errorString());

    // Linux has no one-and-a-half stop bits, and only 5 to 8 data bits.
    QSerialPort::Parity parity = QSerialPort::NoParity;
    if (StopBits == sbONE5 || (StopBits != sbONE && StopBits != snTWO))
        failOpen(QStringLiteral("Unsupported stop bits"));
    if (DataBits < 5 || DataBits > 8)
        failOpen(QStringLiteral("Unsupported data bits"));
    if (!toQtParity(Parity, parity))
        failOpen(QStringLiteral("Unsupported parity"));
    // The && chain stops at the first refused setting, and that setting's errorString goes into
    // the exception.
    const bool lineSet = port.setBaudRate(qint32(Baud)) &&
                         port.setDataBits(QSerialPort::DataBits(DataBits)) && port.setParity(parity) &&
                         port.setStopBits(StopBits == snTWO ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                         port.setFlowControl(QSerialPort::NoFlowControl);
    if (!lineSet)
        failOpen(port.errorString());
    port.setReadBufferSize(WinQSizeIn);
    // Drops bytes left over from before this open, in both directions.
    port.clear(QSerialPort::AllDirections);

    // Both lines low until the caller raises them; a pseudo-terminal has none.
    quietErrors = true;
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    // The baseline for the poll, so that only changes after Open are reported.
    lastSignals = port.pinoutSignals();
    port.clearError();
    quietErrors = false;

    // Set only after every check, so each failOpen exit leaves the component closed.
    FOpen = true;
    // The timer is made once and reused. It starts only if a line event is assigned by now, which
    // is why those events must be set before Open.
    if (anyLineEvent()) {
        if (!modemTimer) {
            modemTimer = new QTimer(this);
            connect(modemTimer, &QTimer::timeout, this, &TComPort::pollModemLines);
        }
        modemTimer->start(ModemPollMs);
    }
    if (OnPortOpen)
        OnPortOpen(this);
}

void TComPort::Close()
{
    if (!FOpen)
        return;
    FOpen = false;
    // The next Open starts from a clean state, and the generation bump turns away a pending
    // release of this open.
    FLost = false;
    ++FGeneration;
    if (modemTimer)
        modemTimer->stop();
    if (port.isOpen())
        port.close();
    if (OnPortClose)
        OnPortClose(this);
}

void TComPort::Send(const QByteArray &Data)
{
    // While lost, bytes are dropped instead of written.
    if (FOpen && !FLost)
        port.write(Data);
}

void TComPort::SetDTR(bool Status)
{
    if (!FOpen || FLost)
        return;
    quietErrors = true;
    // A refused request clears the port error so that it does not linger.
    if (!port.setDataTerminalReady(Status))
        port.clearError();
    quietErrors = false;
}

void TComPort::SetRTS(bool Status)
{
    if (!FOpen || FLost)
        return;
    quietErrors = true;
    if (!port.setRequestToSend(Status))
        port.clearError();
    quietErrors = false;
}

void TComPort::HandleReceive()
{
    // Read even when the bytes are to be dropped, so the port's buffer drains.
    const QByteArray chunk = port.readAll();
    // Bytes with nobody to take them are dropped, in either mode.
    if (chunk.isEmpty() || !FOpen || !ReceiveCallBack)
        return;
    if (ReceiveMode == rmRAW) {
        deliver(chunk);
        return;
    }
    FRxBuf += chunk;
    // Every complete piece goes out, in order; a second scan in the same
    // read must not wait for the next one.
    if (!FTerminator.isEmpty()) {
        // Each piece keeps its terminator. With the buffer "A\r\nB\r\nC", "A\r\n" and "B\r\n" go
        // out and "C" waits.
        for (qsizetype p; (p = FRxBuf.indexOf(FTerminator)) >= 0;) {
            const qsizetype end = p + FTerminator.size();
            deliver(FRxBuf.left(end));
            FRxBuf.remove(0, end);
        }
    }
    // A device that never sends the terminator must not fill the memory.
    if (FRxBuf.size() > RxBufLimit)
        FRxBuf.remove(0, FRxBuf.size() - RxBufLimit);
}

void TComPort::deliver(const QByteArray &piece)
{
    // The piece is captured by value and the call is queued. The callback is checked again when
    // the call runs, since it may have been cleared in between.
    QMetaObject::invokeMethod(
        this,
        [this, piece] {
            if (ReceiveCallBack)
                ReceiveCallBack(piece);
        },
        Qt::QueuedConnection);
}

bool TComPort::anyLineEvent() const
{
    return OnCTSChanged || OnDSRChanged || OnRingChanged || OnRLSDChanged;
}

void TComPort::pollModemLines()
{
    // The timer stops itself once the port is closed or lost, or once every line event is cleared.
    if (!FOpen || FLost || !anyLineEvent()) {
        modemTimer->stop();
        return;
    }
    quietErrors = true;
    const QSerialPort::PinoutSignals now = port.pinoutSignals();
    port.clearError();
    quietErrors = false;
    // XOR leaves the lines that flipped since the last poll. If only CTS rose, OnCTSChanged gets
    // true and no other event fires.
    const QSerialPort::PinoutSignals changed = now ^ lastSignals;
    lastSignals = now;
    auto report = [&](QSerialPort::PinoutSignal line, const TStatusChanged &event) {
        if ((changed & line) && event)
            event(bool(now & line));
    };
    report(QSerialPort::ClearToSendSignal, OnCTSChanged);
    report(QSerialPort::DataSetReadySignal, OnDSRChanged);
    report(QSerialPort::DataCarrierDetectSignal, OnRLSDChanged);
    report(QSerialPort::RingIndicatorSignal, OnRingChanged);
}

// For "13#10", it returns "13" and leaves "10". A leading separator gives an empty head.
QByteArray TComPort::NextToken(QByteArray &s, char Separator)
{
    const qsizetype p = s.indexOf(Separator);
    if (p < 0) {
        QByteArray all = s;
        s.clear();
        return all;
    }
    QByteArray head = s.left(p);
    s.remove(0, p + 1);
    return head;
}

QString TComPort::ParityToStr(TParity p)
{
    // A value outside the table gives the empty text.
    const int i = int(p);
    return (i >= 0 && i < int(kParityNames.size())) ? QString::fromUtf16(kParityNames[i]) : QString();
}

int TComPort::StrToParity(const QString &name)
{
    return nameIndex(kParityNames, name);
}

QString TComPort::StopbToStr(TStopBit s)
{
    const int i = int(s);
    return (i >= 0 && i < int(kStopBitNames.size())) ? QString::fromUtf16(kStopBitNames[i]) : QString();
}

int TComPort::StrToStopb(const QString &name)
{
    return nameIndex(kStopBitNames, name);
}

// Each port is opened briefly, so a busy port or one without access is left out. A null list does
// nothing.
void TComPort::EnumPorts(QStringList *PortList)
{
    if (!PortList)
        return;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        QSerialPort probe(info);
        if (probe.open(QIODevice::ReadWrite)) {
            PortList->append(info.systemLocation());
            probe.close();
        }
    }
}
