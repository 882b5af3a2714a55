/*
 * Finds sensors on the local network over UDP. The constructor opens a non-blocking reply socket
 * bound to the reply port on every local address and watched by a socket notifier, and a send
 * socket allowed to broadcast; failures go into an error list instead of stopping the search.
 * run() sends the request once per local IPv4 address and keeps handling events meanwhile, so
 * OnUDPReceive gathers the tagged replies. lan_sensor_list then sorts those replies, drops repeats
 * and cuts them into fields, and lan_sensor_row turns one entry's hex fields into numbers.
 */
#include "app/lan_search.h"

#include "common/str_convert.h"
#include "common/win1252.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// lan_sensor_list returns at most this many entries; any further sorted replies are dropped.
constexpr int kMaxReplies = 255;
constexpr int kDatagramBuffer = 4097;
const QByteArray kReplyTag = QByteArrayLiteral("sqDA");

QString hexText(quint32 value, int digits)
{
    // Upper-case hex, padded with zeros to digits: hexText(8080, 4) gives "1F90".
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// Handles events for ms milliseconds; the search's waits keep the program's
// timers and the reply socket served.
void pumpFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The sleep keeps the wait from spinning between events.
        QThread::msleep(1);
    }
}

sockaddr_in socketAddress(const QHostAddress &address, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // toIPv4Address gives host order, so both port and address are turned into network order.
    a.sin_addr.s_addr = htonl(address.toIPv4Address());
    return a;
}

// The whole text must be hexadecimal digits; -1 otherwise.
int hexValue(const QString &text)
{
    if (text.isEmpty())
        return -1;
    int v = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return -1;
        // Example: "A8" gives 10 * 16 + 8 = 168.
        v = v * 16 + d;
    }
    return v;
}

} // namespace

QByteArray lan_search_request(const QHostAddress &pc, quint16 reply_port)
{
    return "sqDQ" + hexText(pc.toIPv4Address(), 8).toLatin1() + hexText(reply_port, 4).toLatin1() + '\n';
}

bool get_local_ip_list(QStringList &list)
{
    // The list is refilled from scratch; only IPv4 addresses of interfaces that are up count, and
    // loopback ones are set aside.
    list.clear();
    QStringList loopback;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            (a.isLoopback() ? loopback : list) << a.toString();
        }
    }
    // A PC without a network still finds a sensor on its own loopback.
    if (list.isEmpty())
        list = loopback;
    // Always true, even when the list stays empty.
    return true;
}

LanSearch::LanSearch(const LanSearchConfig &config, QObject *parent) : QObject(parent), m_config(config)
{
    // Reply socket on every local address.
    m_reply_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_in any = socketAddress(QHostAddress(QHostAddress::AnyIPv4), m_config.reply_port);
    // On failure the error text carries errno as eight hex digits and the reply socket is closed,
    // so no notifier is made and no reply is read.
    if (m_reply_fd < 0 || ::bind(m_reply_fd, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
        m_errors << QStringLiteral("Socket error ") + hexText(quint32(errno), 8);
        closeSocket(m_reply_fd);
    } else {
        m_notifier = new QSocketNotifier(m_reply_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &LanSearch::OnUDPReceive);
    }

    // Send socket, allowed to broadcast.
    m_send_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_send_fd < 0) {
        m_errors << QStringLiteral("Error creating Socket!");
    } else {
        const int on = 1;
        if (::setsockopt(m_send_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
            m_errors << QStringLiteral("Error setting socket options!");
    }
}

LanSearch::~LanSearch()
{
    // The notifier goes before the socket it watches is closed.
    delete m_notifier;
    closeSocket(m_reply_fd);
    closeSocket(m_send_fd);
}

void LanSearch::closeSocket(int &fd)
{
    // Setting fd to -1 makes a second call, as in the destructor after a failed bind, do nothing.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void LanSearch::run()
{
    QStringList addresses;
    // Addresses given in the config replace the interface scan.
    if (m_config.local_addresses)
        addresses = *m_config.local_addresses;
    else
        get_local_ip_list(addresses);

    const sockaddr_in target = socketAddress(m_config.target, m_config.request_port);
    auto send = [&](const QByteArray &request) {
        // Send errors are ignored: another address may still reach a sensor.
        if (m_send_fd >= 0)
            ::sendto(m_send_fd, request.constData(), size_t(request.size()), 0,
                     reinterpret_cast<const sockaddr *>(&target), sizeof target);
    };
    // The timer starts before the loop, so with no addresses run still waits collect_ms.
    QElapsedTimer since_last_send;
    since_last_send.start();
    for (const QString &address : addresses) {
        const QByteArray request = lan_search_request(QHostAddress(address), m_config.reply_port);
        send(request);
        // Each request goes out twice with repeat_pause_ms of event handling between, during which
        // replies are already taken in.
        pumpFor(m_config.repeat_pause_ms);
        send(request);
        since_last_send.restart();
    }
    // Collecting lasts collect_ms counted from the last send, not from the start.
    while (since_last_send.elapsed() <= m_config.collect_ms) {
        QThread::msleep(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void LanSearch::OnUDPReceive()
{
    // The socket is non-blocking, so this drains every queued datagram and ends when recv finds
    // none or fails.
    for (;;) {
        char buffer[kDatagramBuffer] = {};
        const ssize_t n = ::recv(m_reply_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        // The text ends at the received length or the first zero byte.
        const qsizetype length = qsizetype(::strnlen(buffer, size_t(n)));
        const QByteArray bytes(buffer, length);
        // Only replies starting with the "sqDA" tag are kept, decoded from Windows-1252.
        if (bytes.startsWith(kReplyTag))
            m_found << fromWin1252(bytes);
    }
}

QList<LanSensorEntry> lan_sensor_list(QStringList found)
{
    // Stable, case-insensitive order; only exact repeats that end up side by side are skipped.
    std::stable_sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QList<LanSensorEntry> list;
    for (qsizetype i = 0; i < found.size() && list.size() < kMaxReplies; ++i) {
        if (i > 0 && found[i] == found[i - 1])
            continue;
        const QString &r = found[i];
        // Cut at offsets 4, 12, 16 and 32 into 8, 4, 16 and 12 characters; a short reply gives
        // short or empty fields.
        list << LanSensorEntry{r.mid(4, 8), r.mid(12, 4), r.mid(16, 16), r.mid(32, 12)};
    }
    return list;
}

QString LanSensorRow::address_text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

std::optional<LanSensorRow> lan_sensor_row(const LanSensorEntry &entry)
{
    // Only address and port are checked; type and serial pass as they are.
    if (entry.address.size() != 8 || entry.port.size() != 4)
        return std::nullopt;
    LanSensorRow row;
    for (int i = 0; i < 4; ++i) {
        row.octets[i] = hexValue(entry.address.mid(2 * i, 2));
        if (row.octets[i] < 0)
            return std::nullopt;
    }
    row.port = hexValue(entry.port);
    if (row.port < 0)
        return std::nullopt;
    row.type = entry.type;
    row.serial = entry.serial;
    return row;
}
