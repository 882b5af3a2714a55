/*
 * Builds a live-sample frame: 0x06, a space, fixed-width fields with overlong values cut to their
 * width, then 0x08.
 */
#include "support/live_frames.h"

namespace {
QString right(const QString &s, int w)
{
    return s.rightJustified(w, u' ', true);
}
} // namespace

QString buildLiveFrame(const LiveFrame &f)
{
    QString body;
    body += QChar(0x06);
    body += u' ';
    if (f.torque == u"IDLE")
        body += QStringLiteral("IDLE      ");
    else if (f.torque.startsWith(u'E'))
        body += f.torque.leftJustified(10, u' ', true);
    else
        body += right(f.torque, 10);
    body += right(f.second, 10);
    body += right(f.angle, 11);
    body += QString::number(f.code & 15, 16).toUpper();
    body += QStringLiteral("      ");
    body += QString::number(f.counter & 0xFFFF, 16).toUpper().rightJustified(4, u'0');
    body += right(f.speed, 10);
    body += right(f.power, 11);
    body += right(f.step, 2);
    body += right(f.upper, 10);
    body += right(f.lower, 10);
    // Cutting to length minus one leaves room for 0x08, so length 45 keeps 44 characters and ends
    // after the four-digit counter, and 66 ends after power.
    body.truncate(f.length - 1);
    body += QChar(0x08);
    return body;
}
