#pragma once
// Locale-free text-to-number conversions used for everything that comes from
// the controller, the I/O box, the scanner and our own files.
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

// Value of a hexadecimal digit (either case); -1 for any other character.
int hexDigit(QChar c);

// Collects the hexadecimal digits of a number as str2int reads them: at most
// eight significant ones, kept as the 32-bit pattern they spell.
class HexPattern {
public:
    // Takes the next character; false when it is no hexadecimal digit or a
    // ninth significant one (the number then reads as 0).
    bool add(QChar c)
    {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        if (significant_ > 0 || d != 0)
            ++significant_;
        if (significant_ > 8)
            return false;
        value_ = (value_ << 4) | uint32_t(d);
        return true;
    }
    int32_t pattern() const { return int32_t(value_); }

private:
    uint32_t value_ = 0;
    int significant_ = 0;
};

// Whole number in decimal, or hexadecimal after "$", "x", "X", "0x" or "0X"
// (at most 8 significant hex digits, the 32-bit pattern taken as signed).
// Leading blanks and a sign are allowed; anything else gives 0.
int32_t str2int(const QString &text);

// Signed decimal whole number in int range: leading spaces and a sign
// allowed, nothing after the digits. False (value untouched) otherwise.
bool parseDecimalInt(QStringView text, int &value);

// Decimal number with '.' as separator and an optional exponent, whatever
// the locale. Leading blanks and a sign are allowed; anything else gives 0.
double str2float(const QString &text);
// The same from single-byte text (any code page: only ASCII counts).
double str2float(QByteArrayView bytes);

// len characters '0'/'1', most significant of the len low bits first.
QString intToBinstr(int32_t value, int len);
