// Converting daily result logs of growing length through the shipped
// template, as the main program does after every result. Prints seconds and
// the memory the conversion took: the growth of the process's peak
// resident size (a longer log that needs no more than a shorter one shows
// no growth, so the sizes run shortest first).
#include "converter/form_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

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
    auto peak_mb = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss / 1024.0;
    };
    for (int lines : {1000, 10000, 50000}) {
        // Written line by line, so the log itself never adds to the peak.
        const QString log = dir.filePath(QStringLiteral("log_%1.txt").arg(lines));
        QFile f(log);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < lines; ++i) {
            const QByteArray line = logLine(i);
            if (f.write(line) != line.size())
                return 1;
        }
        f.close();
        const double before = peak_mb();
        QElapsedTimer timer;
        timer.start();
        logconv::Tform_export form_export;
        const logconv::Conversion done =
            logconv::convert(form_export, log, dir.filePath(QStringLiteral("out_%1.xlsx").arg(lines)), templ);
        if (!done.converted) {
            std::fprintf(stderr, "%s\n", qPrintable(done.error));
            return 1;
        }
        std::printf("%6d lines: %.3f s, peak resident size %.0f MB (grew by %.0f MB)\n", lines,
                    timer.nsecsElapsed() / 1e9, peak_mb(), peak_mb() - before);
    }
    return 0;
}
