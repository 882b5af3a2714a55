#pragma once
// Reading the fields of controller frames, and padding the texts made from
// them.
#include <QByteArray>
#include <QString>

namespace result_text {

// Characters [pos, pos + len) of a frame, positions counting from 1 at the
// start byte; whatever lies past the end is simply missing.
QByteArray field(const QByteArray &frame, int pos, int len);
// The same characters as a view into the frame, nothing copied.
QByteArrayView field_view(const QByteArray &frame, int pos, int len);

// Hex field read as "0x" + text; 0 when it is not a number.
int32_t hex(const QByteArray &frame, int pos, int len);
// Decimal field with '.'; 0 when it is not a number.
double decimal(const QByteArray &frame, int pos, int len);
// Leading hexadecimal digits of a field; 0 when there are none.
int32_t leading_hex(const QByteArray &frame, int pos, int len);
// Strict decimal read (surrounding blanks allowed); false when not a number.
bool strict_decimal(const QByteArray &text, double &value);

// Text padded with blanks in front (right-aligned) or behind up to width;
// a longer text stays whole.
QString pad_left(const QString &text, int width);
QString pad_right(const QString &text, int width);

} // namespace result_text
