#pragma once
// The program's windows connected over LAN to the simulated controller with
// its parameter store. Declare a dialog closer before it, so that modal
// boxes opened during the connect are answered.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <utility>

struct ConnectedWindow {
    SimController sim;
    SimParams store;
    QTemporaryDir dir;
    TForm1 *form = nullptr;

    // A recent firmware by default: no update notice.
    ConnectedWindow(int programs, int steps, const QByteArray &firmware = "V2.14.05")
        : ConnectedWindow(SimParams(programs, steps), firmware)
    {
    }
    // A controller with this parameter store (SimParams::complete: the demo's).
    explicit ConnectedWindow(SimParams params, const QByteArray &firmware = "V2.14.05")
        : store(std::move(params))
    {
        sim.programs = int(store.program.size());
        sim.steps = store.step.isEmpty() ? 0 : int(store.step[0].size());
        sim.controller_version = firmware;
        sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        sim.listenTcp();
        qputenv("SPINDORA_DEVICES", dir.filePath("devices").toLocal8Bit());
        form = createWindows({});
        form->show();
        Settings &s = form->settings();
        s.connect_type = 1;
        s.ip1 = 127, s.ip2 = 0, s.ip3 = 0, s.ip4 = 1;
        s.port = sim.tcpPort();
        s.footswitch = "-";
        form->shell_ui().BtnConnect->click();
    }
    ~ConnectedWindow()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
        qunsetenv("SPINDORA_DEVICES");
    }
    // The full load of the connect has run.
    bool loaded()
    {
        return waitFor([this] { return form->params().loader.get_params_status == 255; }, 15000);
    }
};
