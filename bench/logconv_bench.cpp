// Converting daily result logs of growing length through the shipped
// template, as the main program does after every result. Prints seconds.
#include "converter/form_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray logLine(int n)
{
    QList<QByteArray> f;
    f << "2024-05-17  " + QByteArray::number(n / 3600 % 24).rightJustified(2, '0') + ':' +
             QByteArray::number(n / 60 % 60).rightJustified(2, '0') + ':' +
             QByteArray::number(n % 60).rightJustified(2, '0')
      << "SN0000000042" << ("PART-" + QByteArray::number(n % 17)).leftJustified(40, ' ')
      << QByteArray("Housing cover").leftJustified(40, ' ')
      << QByteArray("Batch 2024/05").leftJustified(40, ' ') << QByteArray().leftJustified(40, ' ')
      << QByteArray("   P1") << QByteArray::number(n % 7 ? 1 : 23).rightJustified(5, ' ')
      << QByteArray("    3") << QByteArray("        Nm");
    for (int k = 0; k < 27; ++k)
        f << QByteArray::number((n % 1000) * 0.01 + k, 'f', k % 3 ? 1 : 2).rightJustified(15, ' ');
    f << "10.00"
      << "20.00";
    return f.join(';') + ";\r\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString templ = QStringLiteral(SPINDORA_SOURCE_DIR "/assets/Convert_Templates/Export.xlsx");
    QTemporaryDir dir;
    for (int lines : {1000, 10000, 50000}) {
        QByteArray content;
        for (int i = 0; i < lines; ++i)
            content += logLine(i);
        const QString log = dir.filePath(QStringLiteral("log_%1.txt").arg(lines));
        QFile f(log);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return 1;
        f.close();
        QElapsedTimer timer;
        timer.start();
        logconv::Tform_export form_export;
        QString error;
        if (!logconv::convert(form_export, log, dir.filePath(QStringLiteral("out_%1.xlsx").arg(lines)), templ,
                              &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%6d lines: %.3f s\n", lines, timer.nsecsElapsed() / 1e9);
    }
    return 0;
}
