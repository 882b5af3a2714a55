#include "results/temp_log.h"

#include "common/win1252.h"

#include <QSaveFile>

QString rewrite_temp_log(const QString &folder, QString *error)
{
    const QString path = folder + QStringLiteral("/temperature.csv");
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(toWin1252(QStringLiteral("Date;Time;Temp (°C);Torque (Nm);adc")) + "\r\n");
        if (file.commit())
            return path;
    }
    if (error)
        *error = file.errorString();
    return {};
}
