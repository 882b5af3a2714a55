#pragma once
// What the sequence editor needs from the main window: texts, the folder
// and file of the loaded sequence, the controller's programs and the arm
// of the I/O box.
#include <QString>

class SeqEditHost {
public:
    virtual ~SeqEditHost() = default;

    // Messages[index]; empty outside the table.
    virtual QString message(int index) const = 0;
    // Where the file dialogs open: the sequence folder in use.
    virtual QString sequencer_path() const = 0;
    // The sequence file the main window runs; empty when none.
    virtual QString sequencer_filename() const = 0;
    // The editor loaded this file: the main window runs it from now on, so
    // it reads it too.
    virtual void take_sequence_file(const QString &file_name) = 0;
    // Programs of the controller: their number and the name of program
    // index + 1.
    virtual int num_of_programs() const = 0;
    virtual QString program_name(int index) const = 0;
    // The arm of the I/O box: position in the box's units, and which side
    // is active.
    virtual int arm_x() const = 0;
    virtual int arm_y() const = 0;
    virtual bool arm_lefty() const = 0;
};
