/*
 * Writes a fresh temperature.csv that holds only the Windows-1252 header line ended by CRLF, and
 * returns its path or the empty text.
 */
#include "results/temp_log.h"

#include "common/whole_file.h"
#include "common/win1252.h"

QString rewrite_temp_log(const QString &folder, QString *error)
{
    const QString path = folder + QStringLiteral("/temperature.csv");
    const QByteArray header = toWin1252(QStringLiteral("Date;Time;Temp (°C);Torque (Nm);adc")) + "\r\n";
    return writeWholeFile(path, header, error) ? path : QString();
}
