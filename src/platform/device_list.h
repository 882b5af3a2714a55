#pragma once
// Serial devices the program can use: sensors and I/O boxes told apart by
// their plug-and-play style id "USB\VID_xxxx&PID_xxxx\<usb serial>", and
// every serial port for the scanner.
#include <QList>
#include <QString>

struct PnpDevice {
    QString device_id; // plug-and-play style id
    QString name;
    QString path; // device path, e.g. /dev/ttyUSB0
};

// Every serial port of the system, then the lines "<id>;<name>;<path>" of the
// file that the environment variable SPINDORA_DEVICES names.
QList<PnpDevice> list_pnp_devices();

struct UsbDeviceEntry {
    QString devicename, type, serial, comport; // comport: the device path
};

struct UsbDevices {
    QList<UsbDeviceEntry> sensors;  // at most 255
    QList<UsbDeviceEntry> bitboxes; // at most 255
    QList<PnpDevice> ports;         // every port, for the scanner choice
};

// Type and serial number carried after two "::" separators of the id; both
// empty without two separators. Every '_' becomes a blank.
void pnp_type_and_serial(const QString &id, QString &type, QString &serial);

UsbDevices enumerate_usb_devices(const QList<PnpDevice> &devices);
UsbDevices enumerate_usb_devices();

// Device path of the sensor with that USB serial number ("*": the first
// sensor; several matches: the last), or the empty text. Enumerates afresh.
QString get_comport(const QString &serial);
QString get_comport(const QString &serial, const UsbDevices &devices);
// The same for I/O boxes, without the "*" rule.
QString get_bitbox_comport(const QString &serial);
QString get_bitbox_comport(const QString &serial, const UsbDevices &devices);
