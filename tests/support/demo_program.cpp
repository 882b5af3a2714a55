#include "demo_program.h"

#include "lan_settings.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <utility>

// Program 1 has one tightening step of 8 to 10 Nm and at most 360 degrees,
// in 1.0 to 10.0 s (SimParams::complete): the OK rundown keeps every limit,
// the not OK one breaks the one its code names. Each rundown waits for a
// status poll, so none comes while nobody is connected or while the program
// loads its parameters (it polls only after that).
const char *const DEMO_SCRIPT = R"(# one rundown every few seconds, OK and not OK in turn
poll
wait 1000
rundown 1 9.2 300 1.6
wait 3000
poll
rundown 11 8.6 250 0.6   # Min. Total Time not reached
wait 3000
)";

namespace {

// Newton-metres of raw sensor counts: 32000 counts are the nominal of
// calibration parameters 5 (mantissa) and 6 (exponent + 128).
double newton_metres(const SimParams &params, qint32 counts)
{
    const double nominal =
        params.calib.value(0x05).value * std::pow(10.0, params.calib.value(0x06).value - 128);
    return counts * nominal / 32000;
}

} // namespace

void setUpDemoController(SimController &sim, SimParams &params)
{
    sim.controller_version = "V2.14.05";
    params = SimParams::complete(sim.programs, sim.steps);
    params.calib[0xF1].text = sim.sensor_serial.leftJustified(16, ' ', true);
    params.program[0][0x00].value = 0; // program 1 has one step
    sim.answer_hook = [&params](const QByteArray &command) { return params.answer(command); };
    // The result frames name the running program's step 1 minimum and
    // maximum torque as their targets.
    sim.target_torques = [&params, &sim](double) {
        const SimParams::Table step = params.step.value(sim.status.program).value(0);
        return std::pair{newton_metres(params, step.value(0x04).value),
                         newton_metres(params, step.value(0x03).value)};
    };
}

DemoController::DemoController()
{
    setUpDemoController(sim, store);
    sim.listenTcp();
}

void DemoController::rundowns()
{
    sim.runScript(QString::fromLatin1(DEMO_SCRIPT), true);
}

bool writeProgramSettings(const QString &home, const QString &instance, quint16 port,
                          const QString &connection, const QString &options, const QString &more)
{
    const QString config = home + "/.config/spindora_QX";
    QFile ini(config + "/spindora_QX" + instance + ".ini");
    if (!QDir().mkpath(config) || !ini.open(QIODevice::WriteOnly))
        return false;
    const QString text =
        QStringLiteral("[connection]\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n%2"
                       "[options]\nauto_connect=1\n%3%4")
            .arg(port)
            .arg(connection, options, more);
    return ini.write(text.toUtf8()) == text.toUtf8().size();
}

bool writeDemoSettings(const QString &home, quint16 port)
{
    return writeProgramSettings(
        home, "demo", port,
        QStringLiteral("lan_graph=1\nlan_graph_port=%1\nlan_results=1\nlan_results_port=%2\n")
            .arg(freeUdpPort())
            .arg(freeUdpPort()),
        "auto_save_results=1\nauto_save_2nd=1\nauto_save_graph=1\n");
}

bool demoRundownSaved(const QString &documents)
{
    const QDir d(documents);
    for (const char *pattern : {"*.txt", "*.xlsx", "*.spg"})
        if (d.entryList({QLatin1String(pattern)}, QDir::Files).isEmpty())
            return false;
    return true;
}
