#pragma once
// The sequencer as the main window runs it: the state machine with its
// dialogs, the sequencer page and the partners it works with (the tool and
// controller, the I/O box, the parameter files, the scanner's fields). The
// main window owns it (as its Qt child) and reaches it as its Sequencer.
#include "sequencer/seq_iobox.h"
#include "sequencer/sequencer.h"
#include "sequencer/sequencer_machine.h"
#include "sequencer/sequencer_scans.h"
#include "sequencer/ui/sequencer_dialogs.h"

#include <QObject>

#include <memory>

class SequencerPageWidgets;
class TForm1;

class SequencerPart : public QObject, public Sequencer, public SequencerScans {
public:
    explicit SequencerPart(TForm1 &form);
    ~SequencerPart() override;

    // Sequencer.
    void build_sequencer_controls() override;
    void manage_sequencer() override;
    void seq_stop_request() override;
    bool seq_started() const override;
    void add_seq_screw_result(const result_record &record, const QString &result_text) override;
    void sequence_context(AutoSaveContext &context) override;
    void press_retry() override;
    void press_skip() override;
    void press_exit() override;
    void press_remove_part_ok() override;
    int seq_ok_result() const override;
    void set_seq_ok_result(int result) override;
    QString sequencer_filename() const override;
    bool load_sequence(const QString &file_name) override;

    // SequencerScans: what a scan sees and answers.
    void tell_in(ScanNotice *notice) override;
    SequencerView scan_view() const override;
    void bt_seq_ngClick() override;
    void bt_seq_okClick() override;
    void confirm_remove_part() override;
    void enter_id(const QString &scan) override;
    void enter_count(const QString &scan) override;
    void take_scan(const QString &scan) override;
    bool load_sequence_by_name(const QString &file_name) override;
    bool play_enabled() const override;
    void btnSeqPlayClick() override;

    // The page's buttons and the loader.
    // With dialog the user chooses the file; else it is `filename` in the
    // sequence folder. True when a sequence was read.
    bool load_sequence(bool dialog, const QString &filename = {});
    void btnSeqstopClick();
    void btnSeqLoadClick();
    void BtnSeqEditClick();

    SequencerMachine &machine() { return machine_; }
    // Null until build_sequencer_controls.
    SequencerPageWidgets *page() { return widgets_.get(); }

private:
    // The machine's partners; each forwards to the window's state.
    struct Tool : SequencerTool {
        TForm1 *form = nullptr;
        int start_inhibit() const override;
        void set_start_inhibit(int value) override;
        int screw_result() const override;
        int global_program_no() const override;
        int program_count() const override;
        void select_program(int index) override;
        void start_tool() override;
        void start_curve_capture() override;
        bool graph_saved() const override;
        void clear_graph_saved() override;
        void request_params(const QString &file_name) override;
        bool params_request_pending() const override;
        QString qr_field(int k) const override;
        QString sensor_serial() const override;
        QString sensor_type() const override;
        QString user_name() const override;
        seq_log_settings log_settings() const override;
        bool sequencer_enabled() const override;
    };
    TForm1 &form_;
    SequencerDialogWindows dialogs_;
    NoSequencerPage no_page_; // until the page's controls are built
    Tool tool_;
    SeqIoBox box_;
    SequencerMachine machine_;
    std::unique_ptr<SequencerPageWidgets> widgets_;
    ScanNotice *told_in_ = nullptr; // see tell_in
};
