#pragma once
// The sequencer's dialogs as the state machine uses them, over the
// program's single dialog windows. Its modal questions go through the tick's
// questions: the machine asks them inside the 5 ms tick, and they are shown
// once the tick has returned.
#include "sequencer/sequencer_ports.h"

#include <QMessageBox>

#include <functional>

class QWidget;
class ScanNotice;
class TickQuestions;

class SequencerDialogWindows : public SequencerDialogs {
public:
    // Message boxes are owned by parent (the main window).
    SequencerDialogWindows(QWidget *parent, TickQuestions &questions) : parent_(parent), questions_(questions)
    {
    }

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

    void ask_step_error(bool retry_enabled) override;
    int step_error_choice() const override { return step_error_choice_; }
    void ask_remove_part() override;

    void show_bit_message(const QString &label1, const QString &label2) override;
    void close_bit_message() override;

    void question_box(const QString &text) override;
    void plain_box(const QString &text) override;
    bool question_open() const override { return open_ > 0; }
    void notice(const QString &text) override;

    // While set, the two boxes above tell their text there instead (a scan
    // from the drop file is being answered, inside the 5 ms tick).
    void tell_in(ScanNotice *notice) { told_in_ = notice; }

private:
    // A question open from its asking until the operator has answered it.
    void ask(const QString &said, std::function<void()> show);
    // A box with OK only, or the text told where a scan asked for it.
    void message_box(QMessageBox::Icon icon, const QString &text);

    QWidget *parent_;
    TickQuestions &questions_;
    ScanNotice *told_in_ = nullptr;
    int open_ = 0;
    int step_error_choice_ = 0;
};
