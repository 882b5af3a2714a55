#include "link/param_loader.h"

#include "app/access_level.h"
#include "link/frames.h"
#include "link/link_ports.h"
#include "link/param_reports.h"
#include "link/parameter_pages.h"

namespace {

QByteArray h4(int v)
{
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
    return link.num_of_steps + 1 + (p.loader.get_calib_params_request ? 30 : 5);
}

// States 32 and 50: show the group boxes of the implemented parameters and
// list one request per implemented number.
void list_requests(ParamState &p, ParamKind kind, const char *cmd)
{
    LoaderState &l = p.loader;
    const ParamTable &table = *p.table(kind);
    l.get_params_sta.clear();
    for (int n = 0; n <= 254; ++n) {
        p.pages->set_param_box_visible(kind, n, table[size_t(n)].implemented);
        if (table[size_t(n)].implemented)
            l.get_params_sta.append(QByteArray(cmd) + h4(n));
    }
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
    w.loadlanguage();
    w.btngraphtimeClick();
    p.refresh_required = true;
    progress_close(p);
    const int fw = link.firmware_decimal;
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
    p.loader.get_calib_params_request = full;
    p.loader.get_params_status = 0;
    p.loader.get_params_request = true;
}

void params_connect(ParamState &p)
{
    p.reset_tables();
    p.loader.firmware_update_shown = false;
    p.generator.first_connect = true;
    request_param_load(p, true);
    p.generator.timer2_enabled = true;
}

bool get_params(LinkState &link, ParamState &p)
{
    LoaderState &l = p.loader;
    const bool idle = link.transmit_queue_empty;
    const bool full = l.get_calib_params_request;
    int &state = l.get_params_status;

    switch (state) {
    case 0: {
        if (p.ports->controller_port_open()) {
            p.ports->set_dtr(false);
            p.ports->flushcomm();
        }
        progress_show(p, 67 + p.pages->designed_param_boxes());
        if (full) {
            state = p.config.connect_type == 1 ? 2 : 3;
        } else {
            l.program_ask_num = link.act_edit_program;
            state = 15;
        }
        break;
    }
    case 2:
        p.ports->write_tcp(QByteArray(1, frames::SOH) + "SP" + h4(p.config.connect_graph_port) +
                           h4(p.config.connect_results_port) + QByteArray(1, frames::EOT));
        link.firmware_version.clear();
        state = 3;
        break;
    case 3:
        add_cmd(link, "VG");
        state = 4;
        break;
    case 4:
        if (idle)
            state = link.firmware_version.isEmpty() ? 3 : 7;
        break;
    case 7:
        if (idle)
            state = 10;
        break;
    case 10:
        add_cmd(link, "NG");
        state = 11;
        break;
    case 11:
        if (idle) {
            if (link.firmware_decimal >= FIRMWARE_PROGRAM_NAMES) {
                l.get_program_names_count = 0;
                state = 12;
            } else {
                for (int i = 0; i < link.num_of_programs && i < MAX_PROGRAM_NAMES; ++i)
                    p.program_names[size_t(i)].clear();
                state = 14;
            }
        }
        break;
    case 12:
        if (idle) {
            add_cmd(link, "PG" + h4(l.get_program_names_count) + "FFFF00F0");
            ++l.get_program_names_count;
            state = 13;
        }
        break;
    case 13:
        if (idle)
            state = l.get_program_names_count < link.num_of_programs ? 12 : 14;
        break;
    case 14:
        if (idle) {
            progress_close(p);
            progress_show(p, program_progress_max(link, p));
            p.window->set_color();
            state = 15;
        }
        break;
    case 15:
        add_cmd(link, "PG0000FFFFFFFF");
        state = 16;
        break;
    case 16:
        if (idle)
            state = 17;
        break;
    case 17:
        add_cmd(link, "PG00000000FFFF");
        l.program_ask_num = link.act_edit_program;
        state = 18;
        break;
    case 18:
        if (idle) {
            l.progress_max = program_progress_max(link, p);
            l.progress_position = 0;
            p.window->progress_changed();
            state = 20;
        }
        break;
    case 20:
        state = 22;
        break;
    case 22:
        add_cmd(link, "PG" + h4(l.program_ask_num) + "FFFFFFFE");
        progress_advance(p);
        l.step_ask_num = 0;
        state = 23;
        break;
    case 23:
        if (idle)
            state = 24;
        break;
    case 24:
        state = 26;
        break;
    case 26:
        add_cmd(link, "PG" + h4(l.program_ask_num) + h4(l.step_ask_num) + "FFFE");
        progress_advance(p);
        state = 27;
        break;
    case 27:
        if (idle)
            state = 28;
        break;
    case 28:
        ++l.step_ask_num;
        state = l.step_ask_num < std::min(link.num_of_steps, STEP_COUNT) ? 24 : 29;
        break;
    case 29:
        state = full ? 30 : 80;
        break;
    case 30:
        add_cmd(link, "BG00FF");
        state = 31;
        break;
    case 31:
        if (idle)
            state = 32;
        break;
    case 32:
        list_requests(p, ParamKind::basic, "BG");
        state = 33;
        break;
    case 33:
    case 55:
        if (l.get_params_i <= l.get_params_sta.size()) {
            add_cmd(link, l.get_params_sta[l.get_params_i - 1]);
            state = state == 33 ? 34 : 60;
        } else {
            state = state == 33 ? 35 : 70;
        }
        break;
    case 34:
    case 60:
        if (idle) {
            ++l.get_params_i;
            progress_advance(p);
            state = state == 34 ? 33 : 55;
        }
        break;
    case 35:
        if (idle)
            state = 40;
        break;
    case 40:
        add_cmd(link, "CG00FF");
        state = 45;
        break;
    case 45:
        if (idle)
            state = 50;
        break;
    case 50:
        list_requests(p, ParamKind::calib, "CG");
        state = 55;
        break;
    case 70:
        if (idle) {
            const Param_t &prox = p.calib_params[0x1A];
            p.pages->set_param_box_visible(
                ParamKind::basic, 6, prox.implemented && prox.Value > 0 && p.basic_params[6].implemented);
            add_cmd(link, "SG");
            state = 75;
        }
        break;
    case 75:
        if (idle) {
            if (link.firmware_decimal >= FIRMWARE_CLOCK)
                add_cmd(link, "TR");
            state = 76;
        }
        break;
    case 76:
        if (idle)
            state = 80;
        break;
    case 80:
        if (link.firmware_decimal >= FIRMWARE_START_INHIBIT) {
            link.start_inhibit = p.config.sequencer_enabled ? 7 : 0;
            link.old_start_inhibit = 255;
        }
        state = 85;
        break;
    case 85:
        if (idle)
            state = 90;
        break;
    case 90:
        finish_load(link, p);
        l.get_params_request = false;
        l.get_calib_params_request = false;
        state = 255;
        if (p.ports->controller_port_open())
            p.ports->set_dtr(true);
        return false;
    default:
        // A state outside the table (a load never requested properly)
        // starts over.
        state = 0;
        break;
    }
    return true;
}

void choose_edit_program(LinkState &link, ParamState &p, int program)
{
    link.act_edit_program = program;
    request_param_load(p, false);
}
