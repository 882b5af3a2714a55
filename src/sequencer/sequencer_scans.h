#pragma once
// What a scan asks of the sequencer: what its page and prompts show at the
// moment, and the answers a scan gives in their place. The sequencer's
// window part implements it; the scan dispatcher calls it.
#include "sequencer/scan_dispatch.h"

#include <QString>

// Where a scan's answer tells what it has to say without waiting for OK.
class ScanNotice {
public:
    virtual ~ScanNotice() = default;
    virtual void tell(const QString &text) = 0;
};

class SequencerScans {
public:
    virtual ~SequencerScans() = default;

    // While notice is set, what the answers below have to say (a sequence
    // that cannot be loaded, a quantity that is no number) goes to it rather
    // than to a box that waits for OK: the scan came from the scan drop
    // file, inside the 5 ms tick, which such a box would hold. nullptr: the
    // boxes again.
    virtual void tell_in(ScanNotice *notice) = 0;

    // The N.G. and OK buttons, the remove-part acknowledgement, the
    // identifier and quantity prompts, a waiting Scan step, and whether the
    // load button is enabled while the stop button is not.
    virtual SequencerView scan_view() const = 0;

    // The N.G. / OK buttons of an other step.
    virtual void bt_seq_ngClick() = 0;
    virtual void bt_seq_okClick() = 0;
    // OK of the remove-part acknowledgement.
    virtual void confirm_remove_part() = 0;
    // The scan becomes the prompt's text, then the prompt's OK runs (the
    // quantity prompt checks the number itself and stays open on a bad one).
    virtual void enter_id(const QString &scan) = 0;
    virtual void enter_count(const QString &scan) = 0;
    // A waiting Scan step takes the scan.
    virtual void take_scan(const QString &scan) = 0;

    // Loads file_name (a plain name) from the sequence folder as the load
    // button's loader does, "Unable to open sequencer file!" for a missing
    // file included; true when a sequence was read.
    virtual bool load_sequence_by_name(const QString &file_name) = 0;
    // The start button is enabled / pressed.
    virtual bool play_enabled() const = 0;
    virtual void btnSeqPlayClick() = 0;
};
