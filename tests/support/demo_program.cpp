#include "demo_program.h"

#include "lan_settings.h"

#include <QDir>
#include <QFile>

const char *const DEMO_SCRIPT = R"(# one rundown every few seconds, OK and not OK in turn
wait 2000
rundown 1 12.5 720 0.8
wait 3000
rundown 25 8.0 540 0.6
wait 3000
)";

void setUpDemoController(SimController &sim, SimParams &params)
{
    sim.controller_version = "V2.14.05";
    params = SimParams::complete(sim.programs, sim.steps);
    params.calib[0xF1].text = sim.sensor_serial.leftJustified(16, ' ', true);
    sim.answer_hook = [&params](const QByteArray &command) { return params.answer(command); };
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
