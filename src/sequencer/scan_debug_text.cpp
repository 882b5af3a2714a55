/*
 * Turns a scan into debug HTML: runs of characters from code 32 up are escaped as one piece, and
 * each lower code ends the run and becomes a bold red "\x" code.
 */
#include "sequencer/scan_debug_text.h"

QString scan_debug_html(const QString &scan)
{
    QString html = QStringLiteral("<span style=\"color:#000000; white-space:pre\">");
    QString plain;
    auto flushPlain = [&] {
        html += plain.toHtmlEscaped();
        plain.clear();
    };
    for (QChar c : scan) {
        if (c.unicode() >= 32) {
            plain += c;
            continue;
        }
        flushPlain();
        // Two zero-padded upper-case hex digits: a tab (9) gives "09".
        const QString code = QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        html += QStringLiteral("<b><span style=\"color:#ff0000\">\\x") + code + QStringLiteral("</span></b>");
    }
    flushPlain();
    return html + QStringLiteral("</span>");
}
