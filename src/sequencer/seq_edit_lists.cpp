/*
 * Builds the sequence editor's drop-down lists and maps entries to stored values and back; lists
 * whose entry differs from the value have an index function and its inverse.
 */
#include "sequencer/seq_edit_lists.h"
#include "common/saturate.h"

#include "common/number_format.h"
#include "common/str_convert.h"
#include "sequencer/seq_model.h"

#include <algorithm>

namespace {

constexpr int kMaxAge = 60;
constexpr int kCircleSizes = 10;
constexpr int kToleranceEntries = 101;
constexpr int kQrFields = 20;

} // namespace

QStringList number_items(int first, int last)
{
    QStringList items;
    for (int i = first; i <= last; ++i)
        items << QString::number(i);
    return items;
}

int steps_index(int steps)
{
    // Counts are clamped, not rejected: 0 selects entry 0, and a count above sequencer_joints
    // selects the last entry.
    return std::clamp(steps, 1, sequencer_joints) - 1;
}

int steps_from_index(int index)
{
    return index + 1;
}

QStringList check_log_time_items()
{
    return number_items(0, kMaxAge);
}

int check_log_time_index(int minutes)
{
    // Entry and minutes are the same number, so 61 or -1 minutes show no entry.
    return minutes >= 0 && minutes <= kMaxAge ? minutes : -1;
}

int check_log_time_from_index(int index)
{
    return index;
}

QStringList circle_size_items()
{
    QStringList items;
    for (int i = 0; i < kCircleSizes; ++i)
        items << QString::number(circle_size_from_index(i));
    return items;
}

int circle_size_index(int size)
{
    // Integer division: size 30 gives index 5; sizes 0 and 55 give -1 and 10, both out of range
    // and so shown as entry 5.
    const int index = size / 5 - 1;
    return index >= 0 && index < kCircleSizes ? index : 5;
}

int circle_size_from_index(int index)
{
    return index * 5 + 5;
}

QStringList tolerance_items()
{
    QStringList items;
    // There are 101 entries in tenths, so entry 25 reads "2.5".
    for (int i = 0; i < kToleranceEntries; ++i)
        items << position_text(i);
    return items;
}

QStringList program_items(int count, const std::function<QString(int)> &names)
{
    QStringList items;
    // Numbering starts at 1 while names is asked 0-based: count 2 gives "P1 " + names(0) and "P2 "
    // + names(1).
    for (int k = 1; k <= count; ++k)
        items << QStringLiteral("P") + QString::number(k) + u' ' + names(k - 1);
    return items;
}

QStringList step_type_items()
{
    return {QStringLiteral("Screw tightening"), QStringLiteral("Other"), QStringLiteral("Screw Pickup"),
            QStringLiteral("Wait Input"), QStringLiteral("Scan")};
}

QStringList quantity_items()
{
    QStringList items = {QStringLiteral("Ask for Quantity"), QStringLiteral("Always 1"),
                         QStringLiteral("Infinite")};
    // The three fixed choices come first, so entry 3 is QR-Field 1 and entry 22 is QR-Field 20.
    for (int k = 1; k <= kQrFields; ++k)
        items << QStringLiteral("QR-Field ") + QString::number(k);
    return items;
}

QStringList qr_function_items()
{
    QStringList items = {QStringLiteral("Direct Scan")};
    for (int k = 1; k <= kQrFields; ++k)
        items << QStringLiteral("QR Field ") + QString::number(k);
    return items;
}

QStringList bit_items()
{
    return number_items(1, 8);
}

QStringList input_items()
{
    return number_items(0, 15);
}

QStringList scan_id_items()
{
    return number_items(1, seq_type::max_scans);
}

QString position_text(int value)
{
    return formatFixed((long double)value / 10, 15, 1);
}

int position_from_text(const QString &text)
{
    bool ok = false;
    // Tenths are rounded half to even: "12.25" gives 122.5 and so 122. A text that roundHalfEven
    // marks as failed stores 0.
    const int64_t v = roundHalfEven((long double)str2float(text) * 10, &ok);
    return ok ? saturate_int(v) : 0;
}
