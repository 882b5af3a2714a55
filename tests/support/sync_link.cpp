/*
 * Wires a LinkState, ParamState and Transmitter to a SimController and a SimParams store. This
 * object stands in for the link's ports and reports and for its clock. send() records each command
 * and queues the controller's framed answer in the link's input buffer. tick() advances the clock
 * and splits that buffer, so an answer is handled only in the tick after its command.
 */
#include "support/sync_link.h"

#include "link/cyclic_generator.h"
#include "link/frames.h"
#include "link/param_loader.h"
#include "link/splitter.h"

SyncLink::SyncLink(int programs, int steps) : store(programs, steps)
{
    controller.programs = programs;
    controller.steps = steps;
    controller.controller_version = "V2.14.05";
    // Parameter commands reach the SimParams store through this hook; answer() returns nullopt for
    // any command it does not handle.
    controller.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
    // Link time is the simulated clock; tick() advances it by 5 ms.
    link.monotonic_ms = [this] { return now; };
    link.timer1_enabled = true;
    link.ports = this;
    link.reports = this;
    link.param_answers = &params;
    params.ports = this;
}

bool SyncLink::send(const QByteArray &framed)
{
    // Drops the first byte and the last three of the frame, leaving the bare command text.
    const QByteArray cmd = framed.mid(1, framed.size() - 4);
    sent << cmd;
    if (answering)
        link.inbuffer += frames::frame_command(controller.answerTo(cmd));
    return true;
}

void SyncLink::tick()
{
    now += 5;
    split_buffer(link, &LinkState::inbuffer);
    Timer2Timer(link, params);
    tx.Timer1Timer();
}

void SyncLink::connect_and_load()
{
    params_connect(params);
    // Runs at most 5000 ticks, 25 s of link time, and stops as soon as the loader no longer asks
    // for parameters.
    for (int i = 0; i < 5000 && params.loader.get_params_request; ++i)
        tick();
}

void SyncLink::drop()
{
    params.generator.timer2_enabled = false;
    link.timer1_enabled = false;
}

QList<QByteArray> SyncLink::sent_without_poll(qsizetype from) const
{
    QList<QByteArray> out;
    for (qsizetype i = from; i < sent.size(); ++i)
        if (sent[i] != "RR" && sent[i] != "ZG" && sent[i] != "TG")
            out << sent[i];
    return out;
}
