/*
 * Converts between Windows-1252 bytes and text one character per byte. Bytes below 0x80 and from
 * 0xA0 up keep their value as the code point; only 0x80..0x9F go through kHigh, in both
 * directions. decodeTextFile uses UTF-8 or UTF-16 when a byte order mark says so and falls back to
 * this table otherwise.
 */
#include "common/win1252.h"

#include <QStringDecoder>

#include <array>

namespace {

// 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 controls
// of the same value, as MultiByteToWideChar does.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString fromWin1252(const char *data, qsizetype size)
{
    // Every position is written in the loop, so the uninitialized buffer is filled completely.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QString fromWin1252(const QByteArray &bytes)
{
    return fromWin1252(bytes.constData(), bytes.size());
}

QByteArray toWin1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        // Characters U+0080..U+009F that are not in the table fall to the search below and become
        // '?' unless they match an entry.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            // The search runs linearly over the 32 entries; a character found nowhere stays '?'.
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == c) {
                    b = char(0x80 + k);
                    break;
                }
        }
        dst[i] = b;
    }
    return out;
}

QString decodeTextFile(const QByteArray &bytes)
{
    // The mark's bytes are dropped before decoding, so the text does not begin with it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        auto dec = QStringDecoder(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        auto dec = QStringDecoder(QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    return fromWin1252(bytes);
}
