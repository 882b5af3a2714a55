#pragma once
// The firmware update of a USB sensor: its parameters saved into a backup
// file, the maker's boot-loader tool run, the sensor reconnected and the
// backup written back and stored in the controller.
#include <QString>
#include <QStringList>

struct Settings;

// What the update needs from the rest of the program.
class FirmwareUpdateHost {
public:
    virtual ~FirmwareUpdateHost() = default;

    // The settings the update changes for its duration.
    virtual Settings &settings() = 0;
    virtual void set_auto_errorclear(bool on) = 0;
    virtual void set_window_enabled(bool on) = 0;
    // Sensors attached on USB, enumerated afresh.
    virtual int sensor_count() = 0;

    // The user: live capture is stopped before each message.
    virtual void stop_live_capture() = 0;
    virtual void show_message(int index) = 0;     // modal, OK only
    virtual void show_progress(int position) = 0; // range 0 to 320
    virtual void close_progress() = 0;

    // The link.
    virtual bool connected() const = 0;
    virtual QString sensor_serial() const = 0;   // from the controller's serial answer
    virtual bool controller_connect() const = 0; // the sensor works with a controller
    virtual bool params_loading() const = 0;     // the connect-time load runs
    virtual void connect_link() = 0;
    virtual void disconnect_link() = 0;
    // The connected controller's parameters into a parameter file; false
    // when the file was not written whole.
    virtual bool save_params(const QString &path) = 0;
    // A parameter file into the controller, calibration included, without
    // questions; false when it was not loaded.
    virtual bool read_params(const QString &path) = 0;
    // The controller stores programs, basic and calibration parameters.
    virtual void request_parameter_saves() = 0;
    virtual bool parameter_saves_pending() const = 0;
};

struct FirmwareUpdateConfig {
    QString tool_folder;    // holds sq_boot
    QString working_folder; // the tool runs here; empty: the current folder
    QString backup_folder;  // the documents folder; empty: not known
    int run_pause_ms = 1000;
    int sensor_wait_ms = 300000; // for the sensor to come back alone
    int link_wait_ms = 300000;   // for the reconnect's load and the saves
    int sensor_poll_ms = 100;
};

namespace firmware_update {
constexpr int progress_max = 320;
constexpr const char *tool_name = "sq_boot";
constexpr const char *backup_name = "spindora_update.sdp";
constexpr int msg_more_than_one_sensor = 30;
constexpr int msg_update_failed = 32;
constexpr int msg_update_successful = 33;

// The tool's runs: the controller's image first when there is a controller.
QList<QStringList> tool_runs(bool controller_connect);
} // namespace firmware_update

enum class FirmwareUpdateOutcome {
    more_than_one_sensor,
    no_backup_folder,
    no_serial,
    backup_failed,
    tool_failed,
    sensor_not_back,
    reconnect_failed,
    load_failed,
    other_sensor,
    restore_failed,
    done,
};

// The whole update; handles events while it waits. Every outcome puts the
// changed settings back, enables the window and closes the progress window.
FirmwareUpdateOutcome run_firmware_update(FirmwareUpdateHost &host, const FirmwareUpdateConfig &config);
