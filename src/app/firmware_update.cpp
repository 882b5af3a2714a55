#include "app/firmware_update.h"

#include "app/settings.h"
#include "common/scope_guard.h"
#include "link/pump_wait.h"
#include "platform/exec_and_wait.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>

namespace firmware_update {

QList<QStringList> tool_runs(bool controller_connect)
{
    if (controller_connect)
        return {{QStringLiteral("-t"), QStringLiteral("update.sq2")},
                {QStringLiteral("-a"), QStringLiteral("ctrl_update.sq2")}};
    return {{QStringLiteral("-a"), QStringLiteral("update.sq2")}};
}

} // namespace firmware_update

namespace {

using namespace firmware_update;
using Outcome = FirmwareUpdateOutcome;

class Update {
public:
    Update(FirmwareUpdateHost &host, const FirmwareUpdateConfig &config) : h(host), c(config) {}

    Outcome run()
    {
        Settings &s = h.settings();
        const int auto_graph = s.auto_graph, auto_results = s.auto_results;
        const QString usb_serial = s.connect_usb_serial;
        const ScopeGuard restore([&] {
            h.set_auto_errorclear(false);
            s.connect_usb_serial = usb_serial;
            s.auto_results = auto_results;
            s.auto_graph = auto_graph;
            h.set_window_enabled(true);
            h.close_progress();
        });
        // No recording after the reconnect, controller errors cleared
        // without a window, and whichever sensor comes back is taken.
        h.set_window_enabled(false);
        s.auto_graph = 0;
        s.auto_results = 0;
        h.set_auto_errorclear(true);
        s.connect_usb_serial = QStringLiteral("*");

        if (h.sensor_count() > 1)
            return fail(Outcome::more_than_one_sensor, msg_more_than_one_sensor);
        h.show_progress(0);
        if (c.backup_folder.isEmpty())
            return Outcome::no_backup_folder;
        if (const auto failed = backup())
            return *failed;
        if (!flash())
            return Outcome::tool_failed;
        if (!wait_for_single_sensor())
            return fail(Outcome::sensor_not_back, msg_update_failed);
        return reconnect_and_restore();
    }

private:
    Outcome fail(Outcome outcome, int message)
    {
        h.stop_live_capture();
        h.show_message(message);
        return outcome;
    }

    QString backup_path() const { return c.backup_folder + u'/' + QLatin1String(backup_name); }

    // The parameters are saved and the link closed. A sensor without a
    // serial (its backup could not be matched to it afterwards), a backup
    // that was not written whole, or a link lost meanwhile, stops the
    // update before the sensor is touched.
    std::optional<Outcome> backup()
    {
        backup_serial = h.sensor_serial().trimmed();
        if (backup_serial.isEmpty())
            return fail(Outcome::no_serial, msg_update_failed);
        with_controller = h.controller_connect();
        if (!h.save_params(backup_path()) || !h.connected())
            return fail(Outcome::backup_failed, msg_update_failed);
        h.disconnect_link(); // closes the progress window too
        progress = 10;
        h.show_progress(progress);
        return std::nullopt;
    }

    // Every run of the tool must end with status 0.
    bool flash()
    {
        const QString tool = c.tool_folder + u'/' + QLatin1String(tool_name);
        const QList<QStringList> runs = tool_runs(with_controller);
        for (int i = 0; i < runs.size(); ++i) {
            if (i > 0)
                pump_until([] { return false; }, c.run_pause_ms);
            if (program_ending()) // closed while waiting: no further run
                return false;
            if (ExecAndWait(tool, runs[i], c.working_folder) != 0)
                return false;
        }
        return true;
    }

    bool wait_for_single_sensor()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // Events are handled too, so the progress bar is drawn.
            pump_until([] { return false; }, c.sensor_poll_ms);
            const bool single = h.sensor_count() == 1;
            if (progress < progress_max)
                h.show_progress(++progress);
            if (single)
                return true;
            if (waited.elapsed() > c.sensor_wait_ms || program_ending())
                return false;
        }
    }

    // Waits while the link stays open; false when it closed or the limit
    // passed first.
    bool wait_on_link(const std::function<bool()> &done)
    {
        const bool finished = pump_until([&] { return done() || !h.connected(); }, c.link_wait_ms);
        return finished && h.connected() && done();
    }

    Outcome link_failure(Outcome outcome)
    {
        const Outcome o = fail(outcome, msg_update_failed);
        if (h.connected())
            h.disconnect_link();
        return o;
    }

    Outcome reconnect_and_restore()
    {
        h.connect_link();
        if (!h.connected())
            return fail(Outcome::reconnect_failed, msg_update_failed);
        if (!wait_on_link([&] { return !h.params_loading(); }))
            return link_failure(Outcome::load_failed);
        // The backup belongs to one sensor: another one that came back keeps
        // its own calibration, and the backup stays for a manual load.
        if (h.sensor_serial().trimmed() != backup_serial)
            return link_failure(Outcome::other_sensor);
        if (!h.read_params(backup_path()) || !h.connected())
            return link_failure(Outcome::restore_failed);
        h.request_parameter_saves();
        if (!wait_on_link([&] { return !h.parameter_saves_pending(); }))
            return link_failure(Outcome::restore_failed);
        h.stop_live_capture();
        h.show_message(msg_update_successful);
        h.disconnect_link();
        return Outcome::done;
    }

    FirmwareUpdateHost &h;
    const FirmwareUpdateConfig &c;
    QString backup_serial;
    bool with_controller = false;
    int progress = 0;
};

} // namespace

FirmwareUpdateOutcome run_firmware_update(FirmwareUpdateHost &host, const FirmwareUpdateConfig &config)
{
    return Update(host, config).run();
}
