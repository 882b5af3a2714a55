// spindora_sim: the simulated controller as a program, so the main program
// can be tried without hardware.
//
//   spindora_sim [--port N] [--pty] [--devices FILE] [--serial SN]
//                [--script FILE | --demo] [--silent | --garble] [--quiet] [--log FILE]
//
// --port     TCP command port on 127.0.0.1 (default 10001; 0: any free port)
// --pty      also serve a pseudo-terminal; --devices FILE registers it there
//            as a sensor with the USB serial number --serial (default "*"
//            finds it as the first sensor: SN000001)
// --script   pushes status changes, live samples and result frames from FILE
//            (commands in sim_controller.cpp), looping; --demo uses a built-in
//            rundown every few seconds, each once the program polls the
//            status (so never while it loads the parameters)
#include "support/demo_program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription("Simulated controller for spindora_QX");
    p.addHelpOption();
    p.addOption({"port", "TCP command port (default 10001, 0: any).", "port", "10001"});
    p.addOption({"pty", "Also serve a pseudo-terminal."});
    p.addOption({"devices", "Register the pseudo-terminal in this devices file.", "file"});
    p.addOption({"serial", "USB serial number of the pseudo-terminal sensor.", "serial", "SN000001"});
    p.addOption({"script", "Push frames from this script, looping.", "file"});
    p.addOption({"demo", "Push a built-in rundown every few seconds."});
    p.addOption({"silent", "Never answer."});
    p.addOption({"garble", "Answer with noise and wrong checksums."});
    p.addOption({"quiet", "Do not print the received frames."});
    p.addOption({"log", "Append the received frames to this file.", "file"});
    p.process(app);

    SimController sim;
    SimParams params(0, 0);
    setUpDemoController(sim, params);
    // A controller drops its error on "EC" once the cause is gone.
    sim.answer_hook = [&params, &sim](const QByteArray &command) {
        if (command == "EC")
            sim.status.error = 0;
        return params.answer(command);
    };
    if (!sim.listenTcp(quint16(p.value("port").toUInt()))) {
        std::fprintf(stderr, "spindora_sim: cannot listen on port %s\n", qPrintable(p.value("port")));
        return 1;
    }
    std::printf("tcp 127.0.0.1:%u\n", unsigned(sim.tcpPort()));
    if (p.isSet("pty")) {
        const QString path = sim.openPty();
        if (path.isEmpty()) {
            std::fprintf(stderr, "spindora_sim: no pseudo-terminal\n");
            return 1;
        }
        std::printf("pty %s\n", qPrintable(path));
        if (p.isSet("devices"))
            SimController::registerDevice(p.value("devices"), p.value("serial"), path);
    }
    if (p.isSet("silent"))
        sim.setMode(SimController::Mode::Silent);
    if (p.isSet("garble"))
        sim.setMode(SimController::Mode::Garble);
    QFile log(p.value("log"));
    if (p.isSet("log") && !log.open(QIODevice::Append)) {
        std::fprintf(stderr, "spindora_sim: cannot write %s\n", qPrintable(p.value("log")));
        return 1;
    }
    if (!p.isSet("quiet") || log.isOpen()) {
        QObject::connect(&sim, &SimController::frameReceived, [&](const QByteArray &frame) {
            QByteArray shown;
            for (char c : frame)
                shown += (uchar(c) < 0x20) ? QByteArray("<") + QByteArray::number(uchar(c), 16) + ">"
                                           : QByteArray(1, c);
            const QByteArray line =
                QByteArray::number(sim.elapsed()).rightJustified(8) + " ms  " + shown + "\n";
            if (log.isOpen()) {
                log.write(line);
                log.flush();
            }
            if (!p.isSet("quiet")) {
                std::fputs(line.constData(), stdout);
                std::fflush(stdout);
            }
        });
    }
    if (p.isSet("script")) {
        QFile f(p.value("script"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "spindora_sim: cannot read %s\n", qPrintable(p.value("script")));
            return 1;
        }
        sim.runScript(QString::fromUtf8(f.readAll()), true);
    } else if (p.isSet("demo")) {
        sim.runScript(QString::fromLatin1(DEMO_SCRIPT), true);
    }
    std::fflush(stdout);
    return app.exec();
}
