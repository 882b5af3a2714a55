#pragma once
// Saving the connected controller's parameter sets to a parameter file and
// loading a file into the controller. Both run on the GUI thread and wait
// for the link while the program keeps handling its events; every wait ends
// when the link drops.
#include "app/messages.h"
#include "link/link_state.h"
#include "link/param_file.h"
#include "link/param_state.h"

#include <QStringList>

// The load-option dialog's answer: option 0 all programs, 1 all programs
// and the basic parameters, 2 one program from the file entry into the
// controller entry (-1: none chosen); or the load called off.
struct LoadChoice {
    int option = 0;
    int file_entry = -1;
    int controller_entry = -1;
    bool cancelled = false;
};

// What saving and loading need from the windows.
class ParamFileHost {
public:
    virtual ~ParamFileHost() = default;
    // One round of the program's events (ticks, sockets, input); may sleep
    // a millisecond.
    virtual void pump() = 0;
    virtual ResultHeader result_header() const = 0;
    // Result header field 0 part number, 1 part name, 2 batch, 3 comment.
    virtual void set_result_field(int field, const QString &text) = 0;
    // The program selector shows program p and its parameters are reloaded.
    virtual void select_edit_program(int p) = 0;
    virtual void refresh_values() = 0;
    // A question with Yes and No; true on Yes.
    virtual bool ask(const QString &question) = 0;
    // The confirmation window with its two lines; true on Yes.
    virtual bool confirm(const QString &line1, const QString &line2) = 0;
    virtual LoadChoice choose_load(const QStringList &file_programs,
                                   const QStringList &controller_programs) = 0;
    // Before a load: results cleared, live graph started, the first page in
    // front unless the sequencer page is.
    virtual void clear_results_for_load() = 0;
    virtual void progress(bool visible, int max, int position) = 0;
    virtual void show_message(const QString &text) = 0;
};

// Settings a load follows.
struct ParamLoadSettings {
    int config_read_partno = 1;
    int config_read_partname = 1;
    int config_read_batch = 0;
    int config_read_comment = 0;
    int config_clear_values = 1;
};

struct Settings;
// The load's settings as the settings file gives them.
ParamLoadSettings param_load_settings(const Settings &cfg);

// How a load was asked for: with the calibration parameters (and, without
// the dialog, the basic parameters), with the questions, with the option
// dialog, and without the dialog all programs (0) or file program n - 1
// into controller program n - 1.
struct ParamLoadRequest {
    bool read_calib = false;
    bool ask_update = true;
    bool dialog = false;
    int load_program = 0;
};

enum class FileOutcome {
    done,
    declined,     // the sensor question answered No: nothing sent or cleared
    cancelled,    // the option dialog called the load off: nothing sent or cleared
    no_file,      // missing or unreadable: nothing sent
    link_lost,    // the link dropped while waiting
    write_failed, // the file could not be written; an old file is kept
    busy,         // another save or load is running
};

// A load requested by a scan or the sequencer, carried out by the 100 ms
// window timer; and whether a save or load runs.
struct ParamFileState {
    bool read_params_request = false;
    QString read_params_request_filename;
    bool transfer_running = false;
};

// Reads every program from the controller (each load awaited, the pages
// refreshed) and writes the whole file, only when all were read.
FileOutcome save_params(LinkState &link, ParamState &p, ParamFileState &files, ParamFileHost &host,
                        const MessageTable &messages, const QString &filename);

// Sends the file's values to the controller in bulk writes, then reloads
// everything from the controller. The file is only read.
FileOutcome read_params(LinkState &link, ParamState &p, ParamFileState &files, ParamFileHost &host,
                        const MessageTable &messages, const QString &filename,
                        const ParamLoadRequest &request, const ParamLoadSettings &settings);

// The deferred load: when requested, loads the file (all programs, or the
// one the settings name) and clears the request. A request that comes
// while another save or load runs waits for the next turn.
void serve_param_file_request(LinkState &link, ParamState &p, ParamFileState &files, ParamFileHost &host,
                              const MessageTable &messages, int barcode_program_to_load,
                              const ParamLoadSettings &settings);
