/*
 * Collects serial ports from Qt, plus lines from an optional file, as plug-and-play style ids.
 * enumerate_usb_devices sorts them into sensors and I/O boxes by the first 21 characters of the
 * id, and gives each entry the type and serial that pnp_type_and_serial takes from the id. The
 * comport lookups search those lists by serial. The overloads without a list enumerate afresh on
 * each call.
 */
#include "platform/device_list.h"

#include <QFile>
#include <QSerialPortInfo>

namespace {

// Both ids are 21 characters long, the length that enumerate_usb_devices compares.
const QString SENSOR_ID = QStringLiteral("USB\\VID_4B7E&PID_5158");
const QString IOBOX_ID = QStringLiteral("USB\\VID_4B7E&PID_0003");
constexpr int MAX_DEVICES = 255;

// Both sides are trimmed and an empty serial matches nothing. Each later match overwrites found,
// so the last one wins.
QString last_match(const QList<UsbDeviceEntry> &list, const QString &serial)
{
    const QString wanted = serial.trimmed();
    if (wanted.isEmpty())
        return QString();
    QString found;
    for (const UsbDeviceEntry &e : list)
        if (e.serial.trimmed() == wanted)
            found = e.comport;
    return found;
}

} // namespace

QList<PnpDevice> list_pnp_devices()
{
    QList<PnpDevice> out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        PnpDevice d;
        // Vendor 0x1a2b and product 0x3 give "USB\VID_1A2B&PID_0003\" and then the serial as Qt
        // reports it. This id has no "::", so pnp_type_and_serial leaves its type and serial
        // empty.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            d.device_id = QStringLiteral("USB\\VID_%1&PID_%2\\")
                              .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                              .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'))
                              .toUpper() +
                          info.serialNumber();
        d.name = info.description().isEmpty() ? info.portName() : info.description();
        d.path = info.systemLocation();
        out << d;
    }
    const QByteArray file = qgetenv("SPINDORA_DEVICES");
    if (!file.isEmpty()) {
        QFile f(QString::fromLocal8Bit(file));
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            while (!f.atEnd()) {
                const QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
                const QStringList parts = line.split(';');
                // Lines with fewer than three fields or an empty path are skipped. Extra fields
                // are ignored.
                if (parts.size() < 3 || parts[2].trimmed().isEmpty())
                    continue;
                out << PnpDevice{parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()};
            }
        }
    }
    return out;
}

void pnp_type_and_serial(const QString &id, QString &type, QString &serial)
{
    type.clear();
    serial.clear();
    const qsizetype first = id.indexOf(QLatin1String("::"));
    const qsizetype last = id.lastIndexOf(QLatin1String("::"));
    if (first < 0 || last <= first)
        return;
    // Between the separators, less its last character.
    type = id.mid(first + 2, std::max<qsizetype>(0, last - first - 3));
    serial = id.mid(last + 2).left(255);
    type.replace('_', ' ');
    serial.replace('_', ' ');
}

UsbDevices enumerate_usb_devices(const QList<PnpDevice> &devices)
{
    UsbDevices out;
    for (const PnpDevice &d : devices) {
        out.ports << d;
        UsbDeviceEntry e;
        e.devicename = d.name;
        e.comport = d.path;
        pnp_type_and_serial(d.device_id, e.type, e.serial);
        // Every device also goes to ports. Beyond 255 in a list, further matches are dropped.
        if (d.device_id.left(21) == IOBOX_ID) {
            if (out.bitboxes.size() < MAX_DEVICES)
                out.bitboxes << e;
        } else if (d.device_id.left(21) == SENSOR_ID) {
            if (out.sensors.size() < MAX_DEVICES)
                out.sensors << e;
        }
    }
    return out;
}

UsbDevices enumerate_usb_devices()
{
    return enumerate_usb_devices(list_pnp_devices());
}

QString get_comport(const QString &serial, const UsbDevices &devices)
{
    // "*" takes the first sensor, or the empty text when there is none.
    if (serial == QLatin1String("*"))
        return devices.sensors.isEmpty() ? QString() : devices.sensors.first().comport;
    return last_match(devices.sensors, serial);
}

QString get_comport(const QString &serial)
{
    return get_comport(serial, enumerate_usb_devices());
}

QString get_bitbox_comport(const QString &serial, const UsbDevices &devices)
{
    return last_match(devices.bitboxes, serial);
}

QString get_bitbox_comport(const QString &serial)
{
    return get_bitbox_comport(serial, enumerate_usb_devices());
}
