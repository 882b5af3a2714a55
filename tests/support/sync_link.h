#pragma once
// The link core and the parameter state driven tick by tick, as the 5 ms
// tick runs them, against the simulated controller's answers and parameter
// store: each answer arrives in the tick after its command. No event loop,
// no window: the link's ports and reports are this object's.
#include "app/unwired.h"
#include "link/link_state.h"
#include "link/param_state.h"
#include "link/transmitter.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"

#include <QList>

struct SyncLink : Unwired {
    LinkState link;
    ParamState params;
    Transmitter tx{link};
    SimController controller;
    SimParams store;
    QList<QByteArray> sent; // command texts, in order
    qint64 now = 0;
    // While false the controller no longer answers (a cut cable).
    bool answering = true;

    SyncLink(int programs, int steps);

    // One 5 ms tick: split, generator (loader, write-back, poll), transmitter.
    void tick();
    // Connect and run the full load to its end.
    void connect_and_load();
    // The link is given up as after six unanswered sends.
    void drop();

    // Commands sent from position `from`, without the poll commands.
    QList<QByteArray> sent_without_poll(qsizetype from = 0) const;

    // LinkPorts and LinkReports: the controller answers every send; six
    // unanswered sends drop the link.
    bool send(const QByteArray &framed) override;
    void give_up() override { drop(); }
};
