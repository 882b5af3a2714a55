/*
 * Saves the controller's parameter sets into a parameter file and loads a file back into the
 * controller. Every wait goes through wait_for, which runs the host's pump() until a condition
 * holds and gives up once the generator timer flag drops. save_params steps the edit program
 * through each program and waits for its load and its write-back. It writes the file only if every
 * program was read. read_params asks every question before it changes anything, builds a LoadPlan
 * from the dialog or the request, sends bulk commands one at a time and waits for the queue after
 * each, then ends with a full load from the controller; files.transfer_running, cleared by a
 * ScopeGuard, keeps two transfers from overlapping.
 */
#include "link/param_file_transfer.h"

#include "app/settings.h"
#include "common/scope_guard.h"
#include "link/param_loader.h"

#include <algorithm>
#include <optional>

namespace {

// The link is up while the cyclic generator runs; the disconnect stops it.
bool link_up(const ParamState &p)
{
    return p.generator.timer2_enabled;
}

// Pumps until done() holds; false as soon as the link is down.
template <typename Done> bool wait_for(const ParamState &p, ParamFileHost &host, Done done)
{
    // The link is checked before done(), so a dropped link returns false even when the condition
    // already holds. pump() is the only thing that lets the link and loader state change during
    // the wait.
    for (;;) {
        if (!link_up(p))
            return false;
        if (done())
            return true;
        host.pump();
    }
}

bool wait_idle(const LinkState &link, const ParamState &p, ParamFileHost &host)
{
    return wait_for(p, host, [&] { return link.transmit_queue_empty; });
}

bool wait_load_end(const LinkState &link, const ParamState &p, ParamFileHost &host)
{
    // end_load clears get_params_request, so this holds once the loader has finished and the last
    // answer has left the queue.
    return wait_for(p, host, [&] { return !p.loader.get_params_request && link.transmit_queue_empty; });
}

// A value or text that the write-back has still to send.
bool differs(const ParamTable &t, bool texts)
{
    // Numbers below FIRST_TEXT_PARAM compare Value, and texts compare only when texts is true and
    // n is at most LAST_TEXT_PARAM. Indices past LAST_TEXT_PARAM are never compared.
    for (int n = 0; n < PARAM_COUNT; ++n) {
        const Param_t &q = t[size_t(n)];
        if (n < FIRST_TEXT_PARAM ? q.Value != q.original_value
                                 : texts && n <= LAST_TEXT_PARAM && q.text != q.original_text)
            return true;
    }
    return false;
}

bool write_back_pending(const LinkState &link, const ParamState &p)
{
    // The step count is clamped to 0..STEP_COUNT so a bad count from the link cannot index past
    // step_params. Step and basic texts are not compared.
    for (int k = 0; k < std::clamp(link.num_of_steps, 0, STEP_COUNT); ++k)
        if (differs(p.step_params[size_t(k)], false))
            return true;
    return differs(p.program_params, true) || differs(p.calib_params, true) || differs(p.basic_params, false);
}

// What the refresh corrected reaches the controller before the next
// program is loaded over it.
bool wait_written_back(const LinkState &link, const ParamState &p, ParamFileHost &host)
{
    // The whole tables are compared again on every pump round until nothing differs and the queue
    // is empty.
    return wait_for(p, host, [&] { return !write_back_pending(link, p) && link.transmit_queue_empty; });
}

int programs(const LinkState &link)
{
    // Clamped so that loops over programs never index program_names past MAX_PROGRAM_NAMES.
    return std::clamp(link.num_of_programs, 0, MAX_PROGRAM_NAMES);
}

int steps(const LinkState &link)
{
    return std::clamp(link.num_of_steps, 0, STEP_COUNT);
}

QString without_trailing_blanks(QString s)
{
    // Only trailing spaces go, e.g. "A12  " becomes "A12". Leading blanks stay.
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// The progress window of a load; every looked-up key advances it by one.
struct Progress {
    ParamFileHost &host;
    int max = 0;
    int position = 0;
    void show() { host.progress(true, max, position); }
    void advance(int keys)
    {
        // Capped at max, so keys beyond the estimated total keep the bar full instead of running
        // past it.
        position = std::min(max, position + keys);
        show();
    }
    void close() { host.progress(false, max, position); }
};

// Which programs a load sends: all (source i into controller program i) or
// one file program into one controller program (-1 where none was chosen).
struct LoadPlan {
    bool all = true;
    bool basic = false;
    int file_program = -1;
    int target = -1;
};

// nullopt: the dialog called the load off.
std::optional<LoadPlan> plan_from_dialog(const LinkState &link, const ParamState &p,
                                         const ParamFileContent &file, ParamFileHost &host)
{
    // The file list follows the order of program_sections(), so a file_entry index maps back to
    // its section number through this same list.
    const QList<int> sections = file.program_sections();
    QStringList file_entries;
    for (int s : sections)
        file_entries << program_selector_text(
            s, file.value(program_section(s), QStringLiteral("P_0xF0")).value_or(QString()));
    QStringList controller_entries;
    for (int i = 0; i < programs(link); ++i)
        controller_entries << program_selector_text(i, p.program_names[size_t(i)]);
    const LoadChoice c = host.choose_load(file_entries, controller_entries);
    if (c.cancelled)
        return std::nullopt;
    LoadPlan plan;
    // Options 0 and 1 both send all programs, and only 1 adds the basic parameters. Example:
    // option 1 gives all=true, basic=true.
    plan.all = c.option != 2;
    plan.basic = c.option == 1;
    if (!plan.all) {
        // An index outside the lists leaves -1. send_programs then sends no program for this plan.
        if (c.file_entry >= 0 && c.file_entry < sections.size())
            plan.file_program = sections[c.file_entry];
        if (c.controller_entry >= 0 && c.controller_entry < controller_entries.size())
            plan.target = c.controller_entry;
    }
    return plan;
}

LoadPlan plan_without_dialog(const ParamLoadRequest &r)
{
    LoadPlan plan;
    // 0 means all programs. n > 0 sends file program n - 1 into controller program n - 1, e.g. 3
    // sends program 2 into program 2.
    plan.all = r.load_program == 0;
    plan.basic = plan.all && r.read_calib;
    if (!plan.all)
        plan.file_program = plan.target = r.load_program - 1;
    return plan;
}

void take_result_header(const ParamFileContent &file, const ParamLoadSettings &cfg, ParamFileHost &host)
{
    const QString section = QStringLiteral("PartData");
    // Index i of each pair is the result header field number that host.set_result_field expects.
    const std::pair<int, const char *> fields[] = {{cfg.config_read_partno, "PartNo"},
                                                   {cfg.config_read_partname, "PartName"},
                                                   {cfg.config_read_batch, "PartBatch"},
                                                   {cfg.config_read_comment, "PartComment"}};
    for (int i = 0; i < 4; ++i) {
        // A setting of 0 or below skips the field. A key missing from PartData leaves the field as
        // it was.
        if (fields[i].first <= 0)
            continue;
        if (const std::optional<QString> v = file.value(section, QLatin1String(fields[i].second)))
            host.set_result_field(i, *v);
    }
}

// The file's sensor nominal differs from the connected sensor's.
bool other_sensor(const ParamState &p, const ParamFileContent &file)
{
    const Param_t &base = p.calib_params[5];
    const Param_t &exponent = p.calib_params[6];
    const QString calib = QStringLiteral("CALIB");
    // False unless both calibration parameters 5 and 6 are implemented, so then the sensor
    // question is never asked.
    return base.implemented && exponent.implemented &&
           (base.Value != file.number(calib, QStringLiteral("P_0x05")) ||
            exponent.Value != file.number(calib, QStringLiteral("P_0x06")));
}

bool send_and_wait(LinkState &link, const ParamState &p, ParamFileHost &host, const QByteArray &cmd)
{
    add_cmd(link, cmd);
    return wait_idle(link, p, host);
}

bool send_programs(LinkState &link, const ParamState &p, ParamFileHost &host, const ParamFileContent &file,
                   const LoadPlan &plan, Progress &progress)
{
    for (int i = 0; i < programs(link); ++i) {
        const int source = plan.all ? i : plan.file_program;
        // In a single-program plan only the target controller program passes, and a source of -1
        // skips it too.
        if (!plan.all && (i != plan.target || source < 0))
            continue;
        // A program the file lacks is skipped without an error, and its share of the progress is
        // not advanced.
        if (!file.has_section(program_section(source)))
            continue;
        int keys = 0;
        // The key count of each bulk command moves the progress bar before the command is sent.
        const QByteArray head = program_bulk_command(file, source, i, p.program_params, &keys);
        progress.advance(keys);
        if (!send_and_wait(link, p, host, head))
            return false;
        for (int s = 0; s < steps(link); ++s) {
            keys = 0;
            const QByteArray cmd = step_bulk_command(file, source, i, s, p.step_params[size_t(s)], &keys);
            progress.advance(keys);
            if (!send_and_wait(link, p, host, cmd))
                return false;
        }
    }
    return true;
}

// The calibration part: overwriting and a serial number of another sensor
// are confirmed first when asked; a No skips only this part.
bool send_calibration(LinkState &link, const ParamState &p, ParamFileHost &host, const MessageTable &messages,
                      const ParamFileContent &file, bool ask_update, Progress &progress)
{
    // A No returns true, so the calibration part is skipped and the load still goes on to the full
    // reload.
    if (ask_update && !host.confirm(messages[77], messages[78]))
        return true;
    const QString serial = without_trailing_blanks(
        file.value(QStringLiteral("Device"), QStringLiteral("SNR")).value_or(QString()));
    // The serial question is asked only with ask_update. Without it, a file from another serial
    // number is sent unasked. Both serials are compared without trailing blanks.
    if (serial != without_trailing_blanks(link.xlb_serial) && ask_update &&
        !host.confirm(messages[75] + QStringLiteral(" (") + serial + QStringLiteral(")!"), messages[76]))
        return true;
    int keys = 0;
    const QList<QByteArray> cmds = calib_commands(file, p.calib_params, &keys);
    progress.advance(keys);
    // The first send that loses the link stops the remaining calibration commands.
    for (const QByteArray &cmd : cmds)
        if (!send_and_wait(link, p, host, cmd))
            return false;
    return true;
}

} // namespace

ParamLoadSettings param_load_settings(const Settings &cfg)
{
    ParamLoadSettings s;
    s.config_read_partno = cfg.config_read_partno;
    s.config_read_partname = cfg.config_read_partname;
    s.config_read_batch = cfg.config_read_batch;
    s.config_read_comment = cfg.config_read_comment;
    s.config_clear_values = cfg.config_clear_values;
    return s;
}

FileOutcome save_params(LinkState &link, ParamState &p, ParamFileState &files, ParamFileHost &host,
                        const MessageTable &messages, const QString &filename)
{
    // Returns before it sets the flag, so the running transfer keeps its flag.
    if (files.transfer_running)
        return FileOutcome::busy;
    files.transfer_running = true;
    // Clears the flag on every return below, including the failure paths.
    const ScopeGuard done([&] { files.transfer_running = false; });

    IniFile ini;
    write_param_file_head(ini, host.result_header(), link.xlb_serial);
    // The edit program is restored at the end even when the link was lost.
    const int remembered = link.act_edit_program;
    bool complete = true;
    // The loop stops at the first program whose wait ended with the link down.
    for (int prog = 0; prog < programs(link) && complete; ++prog) {
        // Selecting the program starts its reload, and wait_load_end waits for it before the pages
        // are refreshed and written out.
        host.select_edit_program(prog);
        complete = wait_load_end(link, p, host);
        if (complete) {
            host.refresh_values();
            // The unclamped num_of_steps is passed here, unlike the loops above.
            write_program_section(ini, prog, p, link.num_of_steps);
            complete = wait_written_back(link, p, host);
        }
    }
    host.select_edit_program(remembered);
    if (!complete) {
        host.show_message(messages[5]);
        return FileOutcome::link_lost;
    }
    // The basic and calibration tables are written once, as they stand after the last program.
    write_table_section(ini, ParamKind::basic, p.basic_params);
    write_table_section(ini, ParamKind::calib, p.calib_params);
    const bool written = ini.saveAs(filename);
    // The edited program is reloaded once more after the file is written.
    host.select_edit_program(remembered);
    if (!written) {
        host.show_message(messages[5]);
        return FileOutcome::write_failed;
    }
    return FileOutcome::done;
}

FileOutcome read_params(LinkState &link, ParamState &p, ParamFileState &files, ParamFileHost &host,
                        const MessageTable &messages, const QString &filename,
                        const ParamLoadRequest &request, const ParamLoadSettings &settings)
{
    // A busy check before the file is read. The flag is set only after the file and the link are
    // known good.
    if (files.transfer_running)
        return FileOutcome::busy;
    ParamFileContent file;
    // A missing or unreadable file shows message 16 and leaves the flag and the generator
    // untouched.
    if (!file.load(filename)) {
        host.show_message(messages[16]);
        return FileOutcome::no_file;
    }
    // Without a link nothing could be sent: the load ends before it clears
    // or asks anything.
    if (!link_up(p))
        return FileOutcome::link_lost;
    files.transfer_running = true;
    // restore_running stays set for the whole load, and the guard clears it on every return.
    p.generator.restore_running = true;
    Progress progress{host};
    bool lost = false;
    // The guard closes the progress window only on a lost link. On success the loader closes it,
    // and after a No or a cancel it was never shown.
    const ScopeGuard done([&] {
        p.generator.restore_running = false;
        files.transfer_running = false;
        if (lost)
            progress.close();
    });

    // Every question first: a No or a load called off leaves the result
    // table and the result header as they were.
    if (other_sensor(p, file) && request.ask_update && !host.ask(messages[18]))
        return FileOutcome::declined;
    const std::optional<LoadPlan> chosen =
        request.dialog ? plan_from_dialog(link, p, file, host) : plan_without_dialog(request);
    if (!chosen)
        return FileOutcome::cancelled;
    const LoadPlan &plan = *chosen;
    // Results are cleared only after every question has been answered.
    if (settings.config_clear_values > 0)
        host.clear_results_for_load();
    take_result_header(file, settings, host);

    // The estimate is 255 keys per step plus 255 for the program head. Example: 10 steps give 2805
    // per program. All 4 programs with calibration give 4 * 2805 + 255 + 255 = 11730. The 255 for
    // basic counts even when basic is not sent.
    const int per_program = steps(link) * 255 + 255;
    progress.max =
        (plan.all ? programs(link) * per_program + 255 : per_program) + (request.read_calib ? 255 : 0);
    progress.show();

    // The basic parameters go first, and only in an all-programs plan that asked for them.
    if (plan.all && plan.basic) {
        int keys = 0;
        const QByteArray cmd = basic_bulk_command(file, p.basic_params, &keys);
        progress.advance(keys);
        lost = !send_and_wait(link, p, host, cmd);
    }
    // The || short-circuits, so nothing more is sent once the link is lost.
    lost = lost || !send_programs(link, p, host, file, plan, progress);
    if (!lost && request.read_calib)
        lost = !send_calibration(link, p, host, messages, file, request.ask_update, progress);
    if (!lost) {
        // Everything the controller now holds comes back with a full load;
        // its loader closes the progress window.
        request_param_load(p, true);
        // Waits until the loader clears its request at the end of the full load, or until the link
        // drops.
        lost = !wait_for(p, host, [&] { return !p.loader.get_params_request; });
    }
    return lost ? FileOutcome::link_lost : FileOutcome::done;
}

void serve_param_file_request(LinkState &link, ParamState &p, ParamFileState &files, ParamFileHost &host,
                              const MessageTable &messages, int barcode_program_to_load,
                              const ParamLoadSettings &settings)
{
    // A request stays set while a transfer runs, so a later call serves it.
    if (!files.read_params_request || files.transfer_running)
        return;
    ParamLoadRequest r;
    // read_calib and dialog keep their false defaults, so a deferred load sends neither basic nor
    // calibration parameters and shows no option dialog.
    r.ask_update = true;
    r.load_program = barcode_program_to_load;
    read_params(link, p, files, host, messages, files.read_params_request_filename, r, settings);
    // Cleared whatever the outcome, so a missing file or a lost link is not retried.
    files.read_params_request = false;
}
