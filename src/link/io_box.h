#pragma once
// What the connect, the 10 ms tick and the 100 ms tick need from the I/O box link.
#include <QString>

class IoBox {
public:
    virtual ~IoBox() = default;

    // Connect: the box's state (keys, bits, LEDs, outputs) and its receive buffer cleared.
    virtual void reset_iobox() = 0;
    // The 10 ms tick's work: status frames in, output and LED frames out.
    virtual void bitcheck_tick() = 0;
    // Status panel 6 (100 ms tick): arm side, position, bit holders, outputs, inputs.
    virtual QString io_status_line() = 0;
    // The arm as the last status reported it: position in the box's units
    // (tenths) and whether its left side is active.
    virtual int arm_x() const = 0;
    virtual int arm_y() const = 0;
    virtual bool arm_lefty() const = 0;
};
