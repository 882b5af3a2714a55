#pragma once
// Reading the daily result log into report rows: one row per line, the
// fields of a line filling the slots of TMyValues in order.
#include "converter/my_values.h"

#include <QByteArray>
#include <QList>

namespace logconv {

// Reads the whole text of a log (Windows-1252, CR LF or LF line ends).
// Slots a line does not reach keep the previous line's values; a field that
// cannot be read leaves its slot empty; fields past the last slot are dropped.
QList<TMyValues> readLog(const QByteArray &content);

} // namespace logconv
