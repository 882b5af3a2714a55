#pragma once
// The settings dialog's conversions between settings fields and what its
// lists and edits show, free of any window.
#include "platform/device_list.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct Settings;

// What the settings dialog needs from the program.
class SettingsDialogHost {
public:
    virtual ~SettingsDialogHost() = default;
    // The fields the dialog shows and, on OK, sets.
    virtual Settings &settings() = 0;
    virtual QString message_text(int index) const = 0;
    // Applies a language file after OK.
    virtual void loadlanguage(const QString &language) = 0;
};

namespace settings_dialog {

// An integer as the user types it: decimal, or hexadecimal after "$", "x"
// or "0x" (32-bit pattern taken as signed); leading blanks and a sign
// allowed, nothing after the number. None when the text is no such number.
std::optional<int> integer_text(const QString &text);

// Four octets 0..255 and a port 1..65535; none when any of them is out of
// range or no integer.
struct Address {
    std::array<int, 4> octets{};
    int port = 0;
};
std::optional<Address> address_text(const std::array<QString, 4> &octets, const QString &port);

// A device list entry: serial, " (", type, ",", device path, ")".
QString device_entry_text(const UsbDeviceEntry &device);

// The language files of a folder: every "*.lan" (the extension in any
// case) whose name holds no "~", without its extension, in upper case,
// sorted by name.
QStringList language_items(const QString &folder);

// The scanner port list: every serial port as "path (description)", and the
// chosen path itself when it is not among them, so it stays selected.
struct PortItem {
    QString text;
    QString path;
};
QList<PortItem> barcode_port_items(const QList<PnpDevice> &ports, const QString &chosen);

// Samples per rotation-speed value: item 0 is 100, 1 is 10, 2 is 2. An
// other value shows no item (-1: the list keeps its current one).
int speed_samples_index(int samples);
int speed_samples_value(int index);

// The foot-switch list: "-", every MIDI input's product name in device
// order, then "sq-PEDAL".
QStringList footswitch_items(const QStringList &midi_products);

// Captions of the value items, bit 0 first.
QStringList value_items();

// With this many checked items a value list takes no further one.
constexpr int max_checked_values = 10;

} // namespace settings_dialog
