// spindora_logconv: turns a daily result log into a workbook through a
// template, in its window or, given three files, without one.
#include "converter/converter_settings.h"
#include "converter/form_export.h"
#include "converter/ui/unit_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc <= 1) {
        QApplication app(argc, argv);
        logconv::TForm1 Form1;
        Form1.show();
        return app.exec();
    }

    // Without a window there is no need for a display: the main program
    // starts us unattended after every result.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Every start reads the settings, as creating the window does, whatever
    // the arguments (this also creates the settings folder).
    logconv::Restore_ini_values();
    printLine(stdout, logconv::kCaption);
    if (args.size() != 3) {
        printLine(stdout, QStringLiteral("Usage: spindora_logconv <INFILE> <OUTFILE> <TEMPLATE>"));
        return 0;
    }
    logconv::Tform_export form_export;
    const logconv::Conversion done = logconv::convert(form_export, args[0], args[1], args[2]);
    if (!done.converted) {
        printLine(stderr, done.error);
        return 1;
    }
    // The workbook holds what the log holds; whoever runs us hears where
    // the log is damaged: a user at a console, and the main program, which
    // tells its user that the workbook is short.
    for (const QString &line : damage_lines(args[0], done.damage))
        printLine(stderr, line);
    return 0;
}
