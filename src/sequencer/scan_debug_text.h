#pragma once
// The scan as the debug window shows it: printable characters as they are,
// every other character as "\x" and two upper-case hex digits in bold red,
// so that a scanner's invisible group separators can be seen.
#include <QString>

// Rich text (HTML) of the scan.
QString scan_debug_html(const QString &scan);
