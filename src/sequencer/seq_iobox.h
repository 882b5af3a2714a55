#pragma once
// The I/O box link's state as the sequencer reads and drives it.
#include "link/iobox_state.h"
#include "sequencer/sequencer_ports.h"

class SeqIoBox final : public SequencerBox {
public:
    explicit SeqIoBox(IoBoxState &state) : s_(state) {}

    bool holder_full(int holder) const override;
    int arm_x() const override { return s_.bitcheck.x; }
    int arm_y() const override { return s_.bitcheck.y; }
    bool left_arm() const override { return s_.bitcheck.lefty; }
    int inputs() const override { return s_.iobox_input; }
    int outputs() const override { return s_.iobox_output; }
    void set_outputs(int outputs) override { s_.iobox_output = outputs; }
    // One colour's flag (yellow: red and green), the others and the blink
    // flag cleared unless it blinks.
    void set_led(int led, seq_led colour, bool blink = false) override;

private:
    IoBoxState &s_;
};
