/*
 * Loads the controller's parameters into ParamState through a state machine in get_params, one
 * step per call, with the state in loader.get_params_status. Each step either queues a command
 * with add_cmd or waits for an idle transmit queue. A full load goes through the firmware version,
 * program count and names, program and step parameters, the basic and calibration lists and their
 * single requests, serial number, clock reference and start inhibit. A program change goes
 * straight to the program and step parameters and the start inhibit. Plain send-then-wait steps
 * come from the send_and_wait_steps table, which is looked up before the switch.
 */
#include "link/param_loader.h"

#include "app/access_level.h"
#include "link/frames.h"
#include "link/link_ports.h"
#include "link/param_reports.h"
#include "link/parameter_pages.h"

namespace {

QByteArray h4(int v)
{
    // Four hex digits through frames::hex, the number format of every request below.
    return frames::hex(v, 4);
}

void progress_show(ParamState &p, int max)
{
    p.loader.progress_visible = true;
    p.loader.progress_max = max;
    p.loader.progress_position = 0;
    p.window->progress_changed();
    p.window->process_events();
}

void progress_advance(ParamState &p)
{
    // Once the position reaches max, further advances change nothing and repaint nothing.
    if (p.loader.progress_position < p.loader.progress_max) {
        ++p.loader.progress_position;
        p.window->progress_changed();
        p.window->process_events();
    }
}

void progress_close(ParamState &p)
{
    p.loader.progress_visible = false;
    p.window->progress_changed();
}

int program_progress_max(const LinkState &link, const ParamState &p)
{
    // Steps plus one for the program head, plus 30 for a full load or 5 otherwise. Example: 10
    // steps in a full load give 41.
    return link.num_of_steps + 1 + (p.loader.get_calib_params_request ? 30 : 5);
}

// States 32 and 50: show the group boxes of the implemented parameters and
// list one request per implemented number.
void list_requests(ParamState &p, ParamKind kind, const char *cmd)
{
    LoaderState &l = p.loader;
    const ParamTable &table = *p.table(kind);
    l.get_params_sta.clear();
    // Numbers 0..254, so the table must hold 255 entries. Each request is the command plus four
    // hex digits, e.g. "BG" with n = 5 gives BG and then 0005.
    for (int n = 0; n <= 254; ++n) {
        p.pages->set_param_box_visible(kind, n, table[size_t(n)].implemented);
        if (table[size_t(n)].implemented)
            l.get_params_sta.append(QByteArray(cmd) + h4(n));
    }
    // get_params_i is one-based, and ask_listed reads entry get_params_i - 1.
    l.get_params_i = 1;
}

void finish_load(LinkState &link, ParamState &p)
{
    PollerConfig &c = p.config;
    ParamReports &w = *p.window;
    w.btngraphtimeClick();
    if (c.auto_graph > 0)
        w.btnplayClick();
    if (c.auto_results > 0)
        w.btnresultsplayClick();
    p.access->check_password();
    p.refresh_required = true;
    // The sensor kind of the calibration just loaded before the language
    // file: its torque and force lines follow this sensor, not the one
    // before it (the next refresh would learn the kind only afterwards).
    if (p.units.update_unit_type())
        w.sensor_kind_changed();
    // The language file is loaded after the sensor kind has been updated, with the graph time
    // button handled before and after it.
    w.loadlanguage();
    w.btngraphtimeClick();
    p.refresh_required = true;
    progress_close(p);
    const int fw = link.firmware_decimal;
    // Shown once per connection, because params_connect clears the flag. Only a known nonzero
    // firmware below firmware_required shows it.
    if (fw < firmware_required && fw != 0 && !p.loader.firmware_update_shown) {
        w.firmware_notice();
        p.loader.firmware_update_shown = true;
    }
    w.zero_buttons_visible(p.calib_params[0x17].Value != 0);
    w.show_unit_items();
}

} // namespace

void request_param_load(ParamState &p, bool full)
{
    // full decides whether the basic and calibration tables are loaded, and it sizes the progress
    // window.
    p.loader.get_calib_params_request = full;
    // The state goes back to start even if a load is already under way.
    p.loader.get_params_status = load::start;
    p.loader.get_params_request = true;
}

void params_connect(ParamState &p)
{
    // Tables and flags are reset before the load is requested. timer2_enabled, which link_up
    // reads, is set last.
    p.reset_tables();
    p.loader.firmware_update_shown = false;
    p.generator.first_connect = true;
    request_param_load(p, true);
    p.generator.timer2_enabled = true;
}

namespace {

// A command sent in one state and waited for in the next: once the queue is
// idle again the load goes on. A row without a command only waits.
struct SendAndWait {
    int send; // -1: nothing to send
    const char *command;
    int wait;
    int then;
};

// Each row holds the state that sends, the command, the state that waits for it and the state that
// follows.
constexpr SendAndWait send_and_wait_steps[] = {
    {load::ask_program_list, "PG0000FFFFFFFF", load::program_list_answered, load::ask_step_list},
    {load::ask_basic_list, "BG00FF", load::basic_list_answered, load::list_basic_requests},
    {load::ask_calib_list, "CG00FF", load::calib_list_answered, load::list_calib_requests},
    {-1, nullptr, load::version_known, load::ask_program_count},
    {-1, nullptr, load::program_params_answered, load::next_step},
    {-1, nullptr, load::step_params_answered, load::count_step},
    {-1, nullptr, load::basic_params_done, load::ask_calib_list},
    {-1, nullptr, load::clock_reference_answered, load::set_start_inhibit},
    {-1, nullptr, load::start_inhibit_sent, load::finish},
};

const SendAndWait *send_and_wait_step(int state)
{
    // A state found here is handled by the table, so the switch never sees it.
    for (const SendAndWait &row : send_and_wait_steps)
        if (row.send == state || row.wait == state)
            return &row;
    return nullptr;
}

void send_and_wait(LinkState &link, const SendAndWait &row, int &state)
{
    // The send state queues the command and moves to the wait state. The wait state stays put
    // until the queue is empty.
    if (state == row.send) {
        add_cmd(link, row.command);
        state = row.wait;
    } else if (link.transmit_queue_empty) {
        state = row.then;
    }
}

// DTR low and the queues emptied, the progress window up; a full load asks
// for the identity first, a program change only for that program.
void start_load(LinkState &link, ParamState &p, int &state)
{
    // DTR is dropped and the buffers are flushed only while the controller port is open.
    if (p.ports->controller_port_open()) {
        p.ports->set_dtr(false);
        p.ports->flushcomm();
    }
    // The first window is sized 67 plus the designed parameter boxes. names_finished replaces it
    // later with the program estimate.
    progress_show(p, 67 + p.pages->designed_param_boxes());
    if (p.loader.get_calib_params_request) {
        // connect_type 1 announces the UDP ports first, and a program change skips the identity
        // steps.
        state = p.config.connect_type == 1 ? load::announce_ports : load::ask_version;
    } else {
        p.loader.program_ask_num = link.act_edit_program;
        state = load::ask_program_list;
    }
}

// LAN: the UDP ports straight onto the socket; a stale version is forgotten.
void announce_ports(LinkState &link, ParamState &p, int &state)
{
    p.ports->write_tcp(QByteArray(1, frames::SOH) + "SP" + h4(p.config.connect_graph_port) +
                       h4(p.config.connect_results_port) + QByteArray(1, frames::EOT));
    // Clearing the version makes version_answered ask again until a new answer arrives.
    link.firmware_version.clear();
    state = load::ask_version;
}

// The count decides how the names are asked for: one by one from firmware
// 2.04.03 on, otherwise they are cleared.
void program_count_answered(LinkState &link, ParamState &p, int &state)
{
    if (link.firmware_decimal >= FIRMWARE_PROGRAM_NAMES) {
        p.loader.get_program_names_count = 0;
        state = load::ask_program_name;
    } else {
        // Clears at most MAX_PROGRAM_NAMES names, however many programs the controller reports.
        for (int i = 0; i < link.num_of_programs && i < MAX_PROGRAM_NAMES; ++i)
            p.program_names[size_t(i)].clear();
        state = load::names_done;
    }
}

void ask_next_program_name(LinkState &link, ParamState &p, int &state)
{
    add_cmd(link, "PG" + h4(p.loader.get_program_names_count) + "FFFF00F0");
    // The counter is raised after queuing, so program_name_answered compares the number of names
    // asked with num_of_programs.
    ++p.loader.get_program_names_count;
    state = load::program_name_answered;
}

// The progress window anew for the program's parameters; the branding.
void names_finished(LinkState &link, ParamState &p, int &state)
{
    progress_close(p);
    progress_show(p, program_progress_max(link, p));
    p.window->set_color();
    state = load::ask_program_list;
}

void ask_step_parameter_list(LinkState &link, ParamState &p, int &state)
{
    add_cmd(link, "PG00000000FFFF");
    // program_ask_num is set here as well, so a full load also asks for act_edit_program.
    p.loader.program_ask_num = link.act_edit_program;
    state = load::step_list_answered;
}

void step_list_done(LinkState &link, ParamState &p, int &state)
{
    p.loader.progress_max = program_progress_max(link, p);
    p.loader.progress_position = 0;
    p.window->progress_changed();
    state = load::program_params;
}

void ask_program_parameters(LinkState &link, ParamState &p, int &state)
{
    add_cmd(link, "PG" + h4(p.loader.program_ask_num) + "FFFFFFFE");
    progress_advance(p);
    // The step loop starts at step 0 for each program request.
    p.loader.step_ask_num = 0;
    state = load::program_params_answered;
}

void ask_step_parameters(LinkState &link, ParamState &p, int &state)
{
    add_cmd(link, "PG" + h4(p.loader.program_ask_num) + h4(p.loader.step_ask_num) + "FFFE");
    progress_advance(p);
    state = load::step_params_answered;
}

void count_step_done(LinkState &link, ParamState &p, int &state)
{
    ++p.loader.step_ask_num;
    // Bounded by min(num_of_steps, STEP_COUNT). Step 0 is asked before this check, so at least one
    // step is always requested.
    state = p.loader.step_ask_num < std::min(link.num_of_steps, STEP_COUNT) ? load::next_step
                                                                            : load::tables_wanted;
}

// States 33 and 55: the listed requests one at a time, each waited for.
void ask_listed(LinkState &link, ParamState &p, int &state, int answered, int done)
{
    LoaderState &l = p.loader;
    // With the one-based index past the list end, the list is done, and an empty list finishes at
    // once.
    if (l.get_params_i <= l.get_params_sta.size()) {
        add_cmd(link, l.get_params_sta[l.get_params_i - 1]);
        state = answered;
    } else {
        state = done;
    }
}

void listed_answered(LinkState &link, ParamState &p, int &state, int next)
{
    // The index moves on only after the queue is empty, so each request is answered before the
    // next is sent.
    if (!link.transmit_queue_empty)
        return;
    ++p.loader.get_params_i;
    progress_advance(p);
    state = next;
}

// The proximity box shows only with a threshold above 0 and basic parameter 6.
void ask_serial_number(LinkState &link, ParamState &p, int &state)
{
    if (!link.transmit_queue_empty)
        return;
    const Param_t &prox = p.calib_params[0x1A];
    // Basic box 6 depends on calibration parameter 0x1A being implemented and above 0.
    p.pages->set_param_box_visible(ParamKind::basic, 6,
                                   prox.implemented && prox.Value > 0 && p.basic_params[6].implemented);
    add_cmd(link, "SG");
    state = load::ask_clock_reference;
}

void ask_clock_reference_time(LinkState &link, int &state)
{
    if (!link.transmit_queue_empty)
        return;
    // Older firmware gets no TR, but the state still moves on.
    if (link.firmware_decimal >= FIRMWARE_CLOCK)
        add_cmd(link, "TR");
    state = load::clock_reference_answered;
}

// From firmware 2.03.00 the start inhibit is sent again after every load.
void resend_start_inhibit(LinkState &link, ParamState &p, int &state)
{
    if (link.firmware_decimal >= FIRMWARE_START_INHIBIT) {
        link.start_inhibit = p.config.sequencer_enabled ? 7 : 0;
        // 7 with the sequencer on, else 0. The old value is set to 255 so that the two differ.
        link.old_start_inhibit = 255;
    }
    state = load::start_inhibit_sent;
}

void end_load(LinkState &link, ParamState &p, int &state)
{
    finish_load(link, p);
    // The request flags are cleared only after finish_load, and wait_load_end in the file transfer
    // waits on this flag.
    p.loader.get_params_request = false;
    p.loader.get_calib_params_request = false;
    state = load::done;
    if (p.ports->controller_port_open())
        p.ports->set_dtr(true);
}

} // namespace

bool get_params(LinkState &link, ParamState &p)
{
    LoaderState &l = p.loader;
    const bool idle = link.transmit_queue_empty;
    int &state = l.get_params_status;

    // The table is looked up before the switch, so its send and wait states need no case below.
    if (const SendAndWait *step = send_and_wait_step(state)) {
        send_and_wait(link, *step, state);
        return true;
    }
    switch (state) {
    case load::start:
        start_load(link, p, state);
        break;
    case load::announce_ports:
        announce_ports(link, p, state);
        break;
    case load::ask_version:
        add_cmd(link, "VG");
        state = load::version_answered;
        break;
    case load::version_answered: // asked again until a version came
        if (idle)
            state = link.firmware_version.isEmpty() ? load::ask_version : load::version_known;
        break;
    case load::ask_program_count:
        add_cmd(link, "NG");
        state = load::program_count_answered;
        break;
    case load::program_count_answered:
        if (idle)
            program_count_answered(link, p, state);
        break;
    case load::ask_program_name:
        if (idle)
            ask_next_program_name(link, p, state);
        break;
    case load::program_name_answered:
        // Names are asked one per round until the count reaches num_of_programs.
        if (idle)
            state =
                l.get_program_names_count < link.num_of_programs ? load::ask_program_name : load::names_done;
        break;
    case load::names_done:
        if (idle)
            names_finished(link, p, state);
        break;
    case load::ask_step_list:
        ask_step_parameter_list(link, p, state);
        break;
    case load::step_list_answered:
        if (idle)
            step_list_done(link, p, state);
        break;
    case load::program_params:
        state = load::ask_program_params;
        break;
    case load::ask_program_params:
        ask_program_parameters(link, p, state);
        break;
    case load::next_step:
        state = load::ask_step_params;
        break;
    case load::ask_step_params:
        ask_step_parameters(link, p, state);
        break;
    case load::count_step:
        count_step_done(link, p, state);
        break;
    case load::tables_wanted:
        // Without a full load the basic and calibration tables are skipped and the load goes to
        // the start inhibit.
        state = l.get_calib_params_request ? load::ask_basic_list : load::set_start_inhibit;
        break;
    case load::list_basic_requests:
        list_requests(p, ParamKind::basic, "BG");
        state = load::ask_basic_param;
        break;
    case load::ask_basic_param:
        ask_listed(link, p, state, load::basic_param_answered, load::basic_params_done);
        break;
    case load::basic_param_answered:
        listed_answered(link, p, state, load::ask_basic_param);
        break;
    case load::list_calib_requests:
        list_requests(p, ParamKind::calib, "CG");
        state = load::ask_calib_param;
        break;
    case load::ask_calib_param:
        ask_listed(link, p, state, load::calib_param_answered, load::ask_serial);
        break;
    case load::calib_param_answered:
        listed_answered(link, p, state, load::ask_calib_param);
        break;
    case load::ask_serial:
        ask_serial_number(link, p, state);
        break;
    case load::ask_clock_reference:
        ask_clock_reference_time(link, state);
        break;
    case load::set_start_inhibit:
        resend_start_inhibit(link, p, state);
        break;
    case load::finish:
        end_load(link, p, state);
        // The only false return: the load finished on this call.
        return false;
    default:
        // A state outside the table (a load never requested properly)
        // starts over.
        state = load::start;
        break;
    }
    return true;
}

void choose_edit_program(LinkState &link, ParamState &p, int program)
{
    // The program is set before the partial load, because start_load reads act_edit_program.
    link.act_edit_program = program;
    request_param_load(p, false);
}
