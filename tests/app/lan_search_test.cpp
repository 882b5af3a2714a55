// The LAN sensor search on loopback against a simulated sensor: the request
// bytes and their spacing, the replies it keeps and how the list is built.
#include "app/lan_search.h"
#include "support/lan_settings.h"
#include "support/sim_lan_sensor.h"

#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

LanSearchConfig loopback(const SimLanSensor &sensor, const QStringList &from)
{
    LanSearchConfig c;
    c.target = QHostAddress::LocalHost;
    c.request_port = sensor.port();
    c.reply_port = freeUdpPort();
    c.local_addresses = from;
    c.collect_ms = 300;
    return c;
}

QByteArray hex4(quint16 port)
{
    return QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
}

} // namespace

TEST(LanSearch, SendsTwoRequestsPerLocalAddress)
{
    SimLanSensor sensor;
    ASSERT_TRUE(sensor.listen());
    LanSearchConfig config = loopback(sensor, {"127.0.0.1", "192.168.10.20"});
    // A long pause, so that "at once" stands out from it on a loaded machine.
    config.repeat_pause_ms = 1000;
    LanSearch search(config);
    EXPECT_TRUE(search.errors().isEmpty());
    search.run();

    const QByteArray first = "sqDQ7F000001" + hex4(config.reply_port) + "\n";
    const QByteArray second = "sqDQC0A80A14" + hex4(config.reply_port) + "\n";
    ASSERT_EQ(sensor.requests.size(), 4);
    EXPECT_EQ(first.size(), 17);
    const QByteArray expected[] = {first, first, second, second};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sensor.requests[i].bytes, expected[i]) << i;
    // The repeat follows after the pause, the next address comes at once.
    // Seen on arrival: a loaded machine may read one request late, so the
    // line between the two lies halfway.
    EXPECT_GE(sensor.requests[1].ms - sensor.requests[0].ms, 500);
    EXPECT_LT(sensor.requests[2].ms - sensor.requests[1].ms, 500);
    EXPECT_GE(sensor.requests[3].ms - sensor.requests[2].ms, 500);
    EXPECT_EQ(LanSearchConfig().request_port, 9000);
    EXPECT_EQ(LanSearchConfig().reply_port, 9001);
    EXPECT_EQ(LanSearchConfig().target, QHostAddress("255.255.255.255"));
}

TEST(LanSearch, OneSensorFromTwoAddressesIsListedOnce)
{
    SimLanSensor sensor;
    ASSERT_TRUE(sensor.listen());
    ASSERT_TRUE(sensor.addReplySource(QHostAddress("127.0.0.1")));
    ASSERT_TRUE(sensor.addReplySource(QHostAddress("127.0.0.2")));
    sensor.extra = {
        QByteArray("sqDX7F0000012711other tag       SENSOR000009"), // not a sensor reply
        QByteArray("sqDA7F0000022711XYZ\0tail", 25),                // ends at the zero byte
        QByteArray("sqDA0A00"),                                     // too short to carry an address
    };
    LanSearch search(loopback(sensor, {"127.0.0.1", "127.0.0.2"}));
    search.run();

    // Two requests per address, each answered from two addresses.
    EXPECT_EQ(search.found_sensors().size(), 2 * 2 * 2 * 3);
    EXPECT_FALSE(search.found_sensors().join(u'|').contains("sqDX"));

    const QList<LanSensorEntry> list = lan_sensor_list(search.found_sensors());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].address, "0A00");
    EXPECT_EQ(list[0].port, "");
    EXPECT_FALSE(lan_sensor_row(list[0]));

    const auto sensor_row = lan_sensor_row(list[1]);
    ASSERT_TRUE(sensor_row);
    EXPECT_EQ(sensor_row->address_text(), "127.0.0.1");
    EXPECT_EQ(sensor_row->port, 10001);
    EXPECT_EQ(sensor_row->type, "sq-TORQUE       ");
    EXPECT_EQ(sensor_row->serial, "SENSOR000001");

    const auto cut_row = lan_sensor_row(list[2]);
    ASSERT_TRUE(cut_row);
    EXPECT_EQ(cut_row->address_text(), "127.0.0.2");
    EXPECT_EQ(cut_row->type, "XYZ");
    EXPECT_EQ(cut_row->serial, "");
}

TEST(LanSearch, NothingAnswers)
{
    SimLanSensor sensor;
    ASSERT_TRUE(sensor.listen());
    sensor.silent = true;
    LanSearch search(loopback(sensor, {"127.0.0.1"}));
    search.run();
    EXPECT_EQ(sensor.requests.size(), 2);
    EXPECT_TRUE(search.found_sensors().isEmpty());
    EXPECT_TRUE(lan_sensor_list(search.found_sensors()).isEmpty());
}

TEST(LanSearch, ReplyPortInUseIsReportedAndTheSearchGoesOn)
{
    SimLanSensor sensor;
    ASSERT_TRUE(sensor.listen());
    LanSearchConfig config = loopback(sensor, {"127.0.0.1"});
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress::AnyIPv4, config.reply_port));
    LanSearch search(config);
    EXPECT_EQ(search.errors(), QStringList{"Socket error 00000062"}); // address in use
    search.run();
    EXPECT_EQ(sensor.requests.size(), 2);
    EXPECT_TRUE(search.found_sensors().isEmpty());
}

TEST(LanSensorList, SortedWithoutCaseAndExactDuplicatesDropped)
{
    const QString a = "sqDA0A00000127110000000000000000AAAAAAAAAAAA";
    const QString b = "sqDA0b00000227110000000000000000BBBBBBBBBBBB"; // sorts between a and c without case
    const QString c = "sqDA0C00000327110000000000000000CCCCCCCCCCCC";
    const QString B = "sqDA0B00000227110000000000000000BBBBBBBBBBBB"; // differs only in case: kept
    const QList<LanSensorEntry> list = lan_sensor_list({c, b, a, c, B, a});
    QStringList serials;
    for (const LanSensorEntry &e : list)
        serials << e.serial;
    EXPECT_EQ(serials, QStringList({"AAAAAAAAAAAA", "BBBBBBBBBBBB", "BBBBBBBBBBBB", "CCCCCCCCCCCC"}));

    // Rows whose address or port is not hexadecimal are not shown.
    const struct {
        const char *address, *port;
        bool shown;
    } rows[] = {{"C0A80A14", "2711", true}, {"c0a80a14", "ffff", true},  {"C0A80G14", "2711", false},
                {"C0A80A1", "2711", false}, {"C0A80A14", "27 1", false}, {"C0A80A14", "", false}};
    for (const auto &r : rows)
        EXPECT_EQ(bool(lan_sensor_row({r.address, r.port, "", ""})), r.shown) << r.address << " " << r.port;
    EXPECT_EQ(lan_sensor_row({"C0A80A14", "FFFF", "", ""})->address_text(), "192.168.10.20");
    EXPECT_EQ(lan_sensor_row({"C0A80A14", "FFFF", "", ""})->port, 65535);
}
