#pragma once
// State of the I/O box at the work station (bit holders, positioning arm,
// keys, LEDs, digital outputs and inputs) and of the link to it.
#include <QByteArray>

#include <array>
#include <cstdint>

// One LED; each flag is on when above 0.
struct bitcheck_led_type {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t blink = 0;
};

struct bitcheck_type {
    int x = 0, y = 0, z = 0;        // arm position in the box's units (tenths)
    bool lefty = false;             // the left arm side is active
    std::array<bool, 8> bit{};      // true: a bit sits in holder i
    std::array<bool, 3> key{};      // pressed in the last status frame
    std::array<bool, 3> last_key{}; // pressed in the frame before (edges)
    // 0 to 7 beside the holders, 8 the workpiece, 9 to 11 beside the keys.
    std::array<bitcheck_led_type, 12> led{};
};

// Output bits of the box.
enum IoBoxOutput : int {
    IOBOX_BUSY = 1,
    IOBOX_GOOD = 2,
    IOBOX_NOT_GOOD = 4,
    IOBOX_VACUUM = 8,
};

struct IoBoxState {
    bitcheck_type bitcheck;
    int iobox_output = 0;   // written by the sequencer, sent every cycle
    int iobox_input = 0;    // from the last status frame
    int bitcheck_delay = 0; // send cycle counter; runs on across connects
    QByteArray bitcheck_inbuffer;

    // At connect: outputs, inputs, arm position, keys, holder bits and LEDs
    // cleared and the receive buffer emptied. The arm side and the keys of
    // the frame before stay as they were.
    void reset_on_connect();
};
