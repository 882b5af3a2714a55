#pragma once
// The sequencer's dialogs as the state machine uses them, over the
// program's single dialog windows.
#include "sequencer/sequencer_ports.h"

class QWidget;
class ScanNotice;

class SequencerDialogWindows : public SequencerDialogs {
public:
    // Message boxes are owned by parent (the main window).
    explicit SequencerDialogWindows(QWidget *parent) : parent_(parent) {}

    void show_count() override;
    bool count_visible() const override;
    bool count_ok() const override;
    void set_count_ok(bool ok) override;
    int count_number() const override;

    void show_id_input(const QString &name) override;
    bool id_input_visible() const override;
    QString id_input_id() const override;
    void set_id_input_id(const QString &id) override;

    void show_pin() override;
    bool pin_visible() const override;
    QString pin_text() const override;

    int run_step_error(bool retry_enabled) override;
    void run_remove_part() override;

    void show_bit_message(const QString &label1, const QString &label2) override;
    void close_bit_message() override;

    void question_box(const QString &text) override;
    void plain_box(const QString &text) override;
    void notice(const QString &text) override;

    // While set, the two boxes above tell their text there instead (a scan
    // from the drop file is being answered, inside the 5 ms tick).
    void tell_in(ScanNotice *notice) { told_in_ = notice; }

private:
    QWidget *parent_;
    ScanNotice *told_in_ = nullptr;
};
