#pragma once
// Spies that stand in front of a running window's link ports or link
// reports: every call goes on to the real one, and a test sees it first.
// Declare a spy before the window it watches, so it outlives the window.
#include "link/link_ports.h"
#include "link/link_reports.h"
#include "link/link_state.h"

#include <functional>

struct PortsSpy : LinkPorts {
    LinkPorts *inner = nullptr;
    // Runs instead of the send; call inner->send to let it through.
    std::function<bool(const QByteArray &)> on_send;
    std::function<void()> on_flushcomm;

    bool send(const QByteArray &framed) override { return on_send ? on_send(framed) : inner->send(framed); }
    void write_tcp(const QByteArray &bytes) override { inner->write_tcp(bytes); }
    bool controller_port_open() const override { return inner->controller_port_open(); }
    void set_dtr(bool on) override { inner->set_dtr(on); }
    void flushcomm() override
    {
        if (on_flushcomm)
            on_flushcomm();
        inner->flushcomm();
    }
    void forward(const QByteArray &frame) override { inner->forward(frame); }
};

struct ReportsSpy : LinkReports {
    LinkReports *inner = nullptr;
    // Runs before the real report of status panel 3.
    std::function<void()> on_status_panel3;

    void serial_changed() override { inner->serial_changed(); }
    void counters_changed() override { inner->counters_changed(); }
    void version_changed() override { inner->version_changed(); }
    void programs_changed() override { inner->programs_changed(); }
    void clock_changed() override { inner->clock_changed(); }
    void clock_reference_changed() override { inner->clock_reference_changed(); }
    void status_panel3_changed() override
    {
        if (on_status_panel3)
            on_status_panel3();
        inner->status_panel3_changed();
    }
    void monitor(const QByteArray &line) override { inner->monitor(line); }
    void give_up() override { inner->give_up(); }
    void update_menu() override { inner->update_menu(); }
};

// Counts live samples and result frames instead of handing them to the
// window; everything else goes on to the window's own receivers.
struct FrameCounter : LiveCurves, StatusAndResults {
    LiveCurves *curves = nullptr;
    StatusAndResults *results_inner = nullptr;
    int samples = 0, results = 0;

    // Stands in front of the link's receivers.
    void attach(LinkState &link, bool count_results)
    {
        curves = link.curves;
        link.curves = this;
        results_inner = link.results;
        if (count_results)
            link.results = this;
    }
    void graph_sample(const QByteArray &) override { ++samples; }
    void show_live_sample_error() override { curves->show_live_sample_error(); }
    void exchange_drop_files() override { curves->exchange_drop_files(); }
    void auto_curve_save() override { curves->auto_curve_save(); }
    void data_drop_alarm() override { curves->data_drop_alarm(); }
    void parse_results_cmd(const QByteArray &frame) override { results_inner->parse_results_cmd(frame); }
    void parse_result_dataset(const QByteArray &) override { ++results; }
};
