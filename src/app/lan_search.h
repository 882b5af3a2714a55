#pragma once
// Finding sensors on the LAN: a request datagram broadcast from every local
// IPv4 address, and the sensors' replies collected for a while.
//
//   request (17 bytes): "sqDQ", the PC's address as 8 hex digits, the reply
//                       port as 4 hex digits, LF
//   reply   (44 bytes): "sqDA", the sensor's address (8 hex), its command
//                       port (4 hex), type (16 characters), serial (12)
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

class QSocketNotifier;

// Where the search sends and listens, and how long it waits. Tests aim it at
// loopback and other ports.
struct LanSearchConfig {
    QHostAddress target = QHostAddress(QHostAddress::Broadcast);
    quint16 request_port = 9000;
    quint16 reply_port = 9001;
    // The addresses to send from; none given: get_local_ip_list.
    std::optional<QStringList> local_addresses;
    int repeat_pause_ms = 100; // between the two sends of one request
    int collect_ms = 2000;     // after the last send
};

// The request sent for one local address.
QByteArray lan_search_request(const QHostAddress &pc, quint16 reply_port);

// Clears list and adds every IPv4 address of this PC as dotted text: those
// of the interfaces that are up, loopback only when there is no other. True
// (the socket layer needs no start-up here).
bool get_local_ip_list(QStringList &list);

// One search: the sockets exist from construction to destruction, so a
// reply that comes while the result list is open still has its socket.
class LanSearch : public QObject {
    Q_OBJECT
public:
    explicit LanSearch(const LanSearchConfig &config = {}, QObject *parent = nullptr);
    ~LanSearch() override;

    // Texts the user is shown for sockets that could not be opened; the
    // search goes on without them.
    const QStringList &errors() const { return m_errors; }
    // Sends the requests and collects the replies, handling events meanwhile.
    void run();
    // The reply texts received so far, in arrival order.
    const QStringList &found_sensors() const { return m_found; }

private:
    void OnUDPReceive();
    static void closeSocket(int &fd);

    LanSearchConfig m_config;
    // Plain sockets, so that a failure carries the system's error code.
    int m_reply_fd = -1; // -1 when it could not be bound
    int m_send_fd = -1;  // -1 when it could not be opened
    QSocketNotifier *m_notifier = nullptr;
    QStringList m_errors;
    QStringList m_found;
};

// One reply cut into its fields as received (shorter replies give shorter
// or empty fields).
struct LanSensorEntry {
    QString address; // 8 hex digits
    QString port;    // 4 hex digits
    QString type;    // 16 characters
    QString serial;  // 12 characters
};

// The replies sorted as text without regard to case, each one equal to its
// predecessor dropped, at most 255, split into their fields.
QList<LanSensorEntry> lan_sensor_list(QStringList found);

// A reply as the list shows it; none when its address or port is not
// hexadecimal.
struct LanSensorRow {
    std::array<int, 4> octets{};
    int port = 0;
    QString type, serial;         // as received, not trimmed
    QString address_text() const; // dotted decimal
};
std::optional<LanSensorRow> lan_sensor_row(const LanSensorEntry &entry);
