// Appends 20,000 result frames to the result table (shown in a table view)
// and the daily result log, and prints the time per result at the start and
// at the end of the run: the cost must not grow with the rows already there.
// Then what it would cost to force each line to the disk (fdatasync) before
// the 5 ms tick goes on: a line is handed to the system at once, and only a
// cost well below a millisecond, also at its worst, would allow waiting for
// the disk inside the tick.
#include "common/number_format.h"
#include "link/result_dispatch.h"
#include "results/result_table_model.h"
#include "results/ui/result_table_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// The daily log's line appended, then forced to the disk: the time of the
// forcing alone, per line, over 2,000 results with the tick's pace between.
QString sync_figures(const result_settings &s, const result_formats &fmt, result_sinks &sinks,
                     const QByteArray &frame)
{
    const int lines = 2000;
    std::vector<double> us;
    for (int i = 0; i < lines; ++i) {
        const auto out = dispatch_result(frame, s, fmt, "Nm", sinks);
        QElapsedTimer t;
        t.start();
        const int fd = ::open(QFile::encodeName(out.log_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0)
            return QStringLiteral("fdatasync failed");
        ::close(fd);
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
        QThread::usleep(5000);
    }
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us)
        sum += v;
    return QStringLiteral("fdatasync per daily-log line: mean %1 us, median %2 us, p99 %3 us, max %4 us")
        .arg(sum / lines, 0, 'f', 0)
        .arg(us[lines / 2], 0, 'f', 0)
        .arg(us[lines * 99 / 100], 0, 'f', 0)
        .arg(us.back(), 0, 'f', 0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;

    result_table_model model;
    result_grid_view view; // the program's view of the table
    view.setModel(&model);
    view.setItemDelegate(new result_cell_delegate(&model, &view));
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setColumnHidden(VALIDCOL, true);
    view.resize(1200, 600);
    view.show();

    QByteArray frame(310, ' ');
    frame[0] = '\x0E';
    frame[1] = 'A';
    frame.replace(2, 12, "SN0000123456");
    frame.replace(14, 12, "000400010002");
    frame.replace(26, 10, "    12.345");
    frame[309] = '\x0F';

    result_formats fmt;
    fmt.torque = [](double v) { return formatFixed(v, 6, 3); };
    fmt.unit_string = "Nm";
    result_settings s;
    s.results_on = true;
    s.auto_save_results = 1;
    s.auto_save_results_path = dir.path();
    s.sensor_serial = "4711";
    result_sinks sinks;
    sinks.table = &model;

    const int total = 20000, window = 1000;
    // Once with the table shown and repainted after every result, as in the
    // program; once for the model and the log alone.
    for (bool with_view : {true, false}) {
        model.clear_results();
        view.setVisible(with_view);
        QElapsedTimer t;
        double first = 0;
        t.start();
        for (int i = 1; i <= total; ++i) {
            const auto out = dispatch_result(frame, s, fmt, "Nm", sinks);
            if (!out.log_written) {
                std::fprintf(stderr, "log not written: %s\n", qPrintable(out.log_error));
                return 1;
            }
            if (with_view) {
                view.setCurrentIndex(model.index(model.rowCount() - 1, 0));
                app.processEvents();
            }
            if (i == window)
                first = double(t.nsecsElapsed()) / window / 1000.0;
            else if (i == total - window)
                t.restart();
        }
        const double last = double(t.nsecsElapsed()) / window / 1000.0;
        std::printf("%s: rows 1..%d %.1f us/result, rows %d..%d %.1f us/result\n",
                    with_view ? "table view + model + daily log" : "model + daily log", window, first,
                    total - window + 1, total, last);
    }
    std::printf("%s\n", qPrintable(sync_figures(s, fmt, sinks, frame)));
    return 0;
}
