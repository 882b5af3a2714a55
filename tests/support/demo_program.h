#pragma once
// The real program set up as scripts/run.sh --demo sets it up: the simulated
// controller on loopback TCP pushing a rundown every few seconds, and the
// instance's settings file pointing at it.
#include "sim_controller.h"
#include "sim_params.h"

#include <QString>

// The rundowns of the demo, looping: an OK one and a not OK one, a few
// seconds apart, each after a status poll. Each tells one story (see the
// script command "rundown") and keeps or breaks the limits of program 1.
extern const char *const DEMO_SCRIPT;

// Makes sim the controller that spindora_sim plays: firmware recent enough
// that the program asks for no update, every parameter of the parameter
// pages (answered from params, which must live as long as sim), program 1
// with one step whose torque limits the result frames give as targets, and
// a calibration that names the sensor of its serial answer.
void setUpDemoController(SimController &sim, SimParams &params);

// The demo's controller, listening on a free TCP port; rundowns() starts the
// demo's rundowns.
struct DemoController {
    SimController sim;
    SimParams store{0, 0};
    DemoController();
    bool listening() const { return sim.tcpPort() != 0; }
    void rundowns();
};

// <home>/.config/spindora_QX/spindora_QX<instance>.ini: a LAN link to the
// controller at 127.0.0.1:port, connected at the start, with further keys
// of [connection] and [options] and further sections after them.
bool writeProgramSettings(const QString &home, const QString &instance, quint16 port,
                          const QString &connection, const QString &options, const QString &more = {});

// The demo instance's settings: live samples and results over UDP, every
// result and curve saved (daily log, its workbook, curve files).
bool writeDemoSettings(const QString &home, quint16 port);

// A rundown left its daily log, the log's workbook and a curve file there.
bool demoRundownSaved(const QString &documents);
