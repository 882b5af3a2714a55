/*
 * Holds the settings dialog's helpers that need no window: parsing of its number and address
 * edits, and the texts of its device, language, port, foot-switch and value lists. It also maps
 * the speed-sample setting to its list index and back. None of these functions keeps state; the
 * dialog passes in what it lists and takes back texts, indexes or parsed values.
 */
#include "app/settings_dialog_rules.h"

#include "common/str_convert.h"

#include <QDir>
#include <QRegularExpression>

namespace settings_dialog {

std::optional<int> integer_text(const QString &text)
{
    // str2int reads every form but answers 0 for a text that is no number;
    // a real zero is told apart by its shape.
    if (const int v = str2int(text))
        return v;
    // Matches only an all-zero number: optional blanks, an optional sign, an optional hex prefix,
    // then zeros. So "0", " -$00" and "0x0" give 0, while "" and "abc" give none. The static regex
    // is built once.
    static const QRegularExpression zero(QStringLiteral("^[ \\t]*[+-]?(\\$|0x|0X|x|X)?0+$"));
    if (zero.match(text).hasMatch())
        return 0;
    return std::nullopt;
}

std::optional<Address> address_text(const std::array<QString, 4> &octets, const QString &port)
{
    Address a;
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> v = integer_text(octets[i]);
        // The first octet that fails ends the parse; "256" or "" in any octet gives none.
        if (!v || *v < 0 || *v > 255)
            return std::nullopt;
        a.octets[i] = *v;
    }
    const std::optional<int> p = integer_text(port);
    if (!p || *p < 1 || *p > 65535)
        return std::nullopt;
    a.port = *p;
    return a;
}

QString device_entry_text(const UsbDeviceEntry &device)
{
    return device.serial + QStringLiteral(" (") + device.type + u',' + device.comport + u')';
}

QStringList language_items(const QString &folder)
{
    QStringList items;
    // Sorted by name without regard to case; the size test drops a bare ".lan", and the extension
    // is cut by length, so "francais.Lan" becomes "FRANCAIS".
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files) {
        const QString name = f.fileName();
        if (name.size() > 4 && name.endsWith(QLatin1String(".lan"), Qt::CaseInsensitive) &&
            !name.contains(u'~'))
            items << name.left(name.size() - 4).toUpper();
    }
    return items;
}

QList<PortItem> barcode_port_items(const QList<PnpDevice> &ports, const QString &chosen)
{
    QList<PortItem> items;
    bool listed = false;
    for (const PnpDevice &p : ports) {
        // The first entry for a path wins; later ones with the same path are dropped, whatever
        // their name.
        if (std::any_of(items.cbegin(), items.cend(), [&](const PortItem &i) { return i.path == p.path; }))
            continue; // a port listed twice (system and devices file) once
        items << PortItem{p.path + QStringLiteral(" (") + p.name + u')', p.path};
        listed = listed || p.path == chosen;
    }
    // An empty chosen path adds nothing; a chosen path not in the list is appended last, with the
    // path as its own text.
    if (!listed && !chosen.isEmpty())
        items << PortItem{chosen, chosen};
    return items;
}

int speed_samples_index(int samples)
{
    switch (samples) {
    case 100:
        return 0;
    case 10:
        return 1;
    case 2:
        return 2;
    default:
        return -1;
    }
}

int speed_samples_value(int index)
{
    // Every index other than 1 and 2, -1 included, gives 100; 10 maps to index 1 and back to 10.
    return index == 1 ? 10 : index == 2 ? 2 : 100;
}

QStringList footswitch_items(const QStringList &midi_products)
{
    return QStringList{QStringLiteral("-")} + midi_products + QStringList{QStringLiteral("sq-PEDAL")};
}

QStringList value_items()
{
    QStringList items = {"Program No.", "Result",       "Act. Torque", "Act. Angle",
                         "Act. Speed",  "Total Torque", "Total Angle", "Total Time"};
    // 8 fixed captions, 24 step captions, 2 ortela captions and 8 depth captions make 42 items, so
    // Torque Step 1 is bit 8 and Depth Angle Step 1 is bit 34.
    for (int step = 1; step <= 8; ++step)
        items << QStringLiteral("Torque Step %1").arg(step) << QStringLiteral("Angle Step %1").arg(step)
              << QStringLiteral("Time Step %1").arg(step);
    items << QStringLiteral("ortela Value") << QStringLiteral("ortela Max.");
    for (int step = 1; step <= 8; ++step)
        items << QStringLiteral("Depth Angle Step %1").arg(step);
    return items;
}

} // namespace settings_dialog
