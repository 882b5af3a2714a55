// What writing a file whole and durably costs against only handing it to the
// system: the settings file as the close writes it and a curve file of one
// rundown (4000 live samples, two seconds at 2000 a second), replaced and
// under a new name as the automatic curve save writes it. Argument: the
// folder to write into (default: a temporary folder), so that the figure is
// the disk's the program will use. Prints the median and the worst of 50
// writes each.
#include "app/settings.h"
#include "common/new_file.h"
#include "common/whole_file.h"
#include "platform/ini_file.h"
#include "results/curve_file.h"
#include "results/curve_sets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QByteArray settingsBytes()
{
    Settings s;
    IniFile ini;
    writeSettings(ini, s);
    return ini.toBytes();
}

QByteArray curveBytes()
{
    CurveSets sets;
    for (int i = 0; i < 4000; ++i) {
        const double t = i * 0.0005, trq = 10 * std::sin(i * 0.0007);
        const int step = i / 2000;
        const uint32_t c = step % 2 ? curve_colors::actual_odd : curve_colors::actual_even;
        sets.series(1).append(i * 0.36, trq, stepLabel(step), c);
        sets.series(2).append(t, trq, stepLabel(step), c);
        sets.series(5).append(t, 600 + i % 50);
        sets.series(7).append(t, 40 + i % 7);
    }
    return buildCurveFile(sets, 0);
}

void measure(const char *what, const QString &path, const QByteArray &data)
{
    for (const WholeFileSync sync : {WholeFileSync::taken, WholeFileSync::durable}) {
        std::vector<double> ms;
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer t;
            t.start();
            if (!writeWholeFile(path, data, nullptr, sync)) {
                std::printf("%s: the write failed\n", what);
                return;
            }
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s (%lld bytes), %s: median %.2f ms, worst %.2f ms\n", what, (long long)data.size(),
                    sync == WholeFileSync::durable ? "durable" : "taken only", ms[ms.size() / 2], ms.back());
    }
}

// The automatic curve save: a new name each time, never replacing a file.
void measureNew(const QString &path, const QByteArray &data)
{
    std::vector<double> ms;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        const QString written = writeNewFile(path, data);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (written.isEmpty()) {
            std::printf("curve file under a new name: the write failed\n");
            return;
        }
        QFile::remove(written);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("curve file under a new name (automatic save), durable: median %.2f ms, worst %.2f ms\n",
                ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    measure("settings file", folder + "/bench_settings.ini", settingsBytes());
    measure("curve file", folder + "/bench_curve.spg", curveBytes());
    measureNew(folder + "/bench_new_curve.spg", curveBytes());
    QFile::remove(folder + "/bench_settings.ini");
    QFile::remove(folder + "/bench_curve.spg");
    return 0;
}
