#pragma once
// How GoogleTest prints the Qt values the tests compare. Without these a
// QString prints as a list of "2-byte object <30-00>" (it is a container of
// QChar) and a QByteArray as one line per byte. Every test source sees this
// header (the test programs' build includes it first), so each type is
// printed the same way in every test.
#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLine>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QUrl>
#include <QVariant>

#include <ostream>

namespace qt_printers {

// A string between quotes, with what cannot be read escaped as in C++.
inline void quoted(const QByteArray &utf8, std::ostream *os)
{
    static const char hex[] = "0123456789ABCDEF";
    *os << '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            *os << "\\\"";
            break;
        case '\\':
            *os << "\\\\";
            break;
        case '\n':
            *os << "\\n";
            break;
        case '\r':
            *os << "\\r";
            break;
        case '\t':
            *os << "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F)
                *os << "\\x" << hex[u >> 4] << hex[u & 15];
            else
                *os << c;
        }
    }
    *os << '"';
}

} // namespace qt_printers

// Text as UTF-8 between quotes: QString("abc") prints "abc".
inline void PrintTo(const QString &s, std::ostream *os)
{
    qt_printers::quoted(s.toUtf8(), os);
}
inline void PrintTo(QStringView s, std::ostream *os)
{
    qt_printers::quoted(s.toUtf8(), os);
}
inline void PrintTo(const QChar &c, std::ostream *os)
{
    *os << '\'';
    qt_printers::quoted(QString(c).toUtf8(), os);
    *os << "' (U+" << QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper().toStdString() << ')';
}
// Bytes between quotes, frames' control bytes as \x02 and \x03.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    qt_printers::quoted(b, os);
}

inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QPointF &p, std::ostream *os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << 'x' << s.height();
}
inline void PrintTo(const QSizeF &s, std::ostream *os)
{
    *os << s.width() << 'x' << s.height();
}
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QRectF &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QLine &l, std::ostream *os)
{
    *os << '(' << l.x1() << ", " << l.y1() << ")-(" << l.x2() << ", " << l.y2() << ')';
}
inline void PrintTo(const QMargins &m, std::ostream *os)
{
    *os << "margins " << m.left() << ' ' << m.top() << ' ' << m.right() << ' ' << m.bottom();
}
inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << (c.isValid() ? c.name(QColor::HexArgb).toStdString() : std::string("invalid color"));
}
inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("invalid date"));
}
inline void PrintTo(const QTime &t, std::ostream *os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("invalid time"));
}
inline void PrintTo(const QDateTime &t, std::ostream *os)
{
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("invalid date-time"));
}
inline void PrintTo(const QUrl &u, std::ostream *os)
{
    qt_printers::quoted(u.toString().toUtf8(), os);
}
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << "QVariant(" << (v.metaType().name() ? v.metaType().name() : "invalid") << ", ";
    qt_printers::quoted(v.toString().toUtf8(), os);
    *os << ')';
}
