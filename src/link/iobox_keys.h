#pragma once
// The box keys answer the sequencer's dialogs: which buttons a status frame's
// key edges press, and the sequencer and editor as the box link reaches them.
#include "link/iobox_state.h"

// What the keys can answer at the moment a status frame arrives.
struct SeqDialogsView {
    bool error_visible = false; // step error dialog
    bool retry_enabled = false, skip_enabled = false, exit_enabled = false;
    bool confirm_visible = false; // remove-part dialog
    bool confirm_ok_enabled = false;
    int seq_ok_result = 0; // SEQ_OK_WAITING while an other step waits
};

constexpr int SEQ_OK_WAITING = 255;

struct KeyPresses {
    bool retry = false, skip = false, exit = false; // step error dialog
    bool confirm_ok = false;                        // remove-part dialog
    int seq_ok_result = -1;                         // -1 unchanged, 0 OK, 1 NG
    bool any() const { return retry || skip || exit || confirm_ok || seq_ok_result >= 0; }
};

// A key has an edge when it is pressed now and was not in the frame before.
// Key 0 presses RETRY, key 1 SKIP, key 2 EXIT of a visible error dialog
// (each only when enabled), key 0 the OK of a visible remove-part dialog
// (when enabled), and while an other step waits key 0 answers OK and key 1
// NG, NG winning when both come in one frame.
KeyPresses key_edge_actions(const bitcheck_type &b, const SeqDialogsView &view);

// The sequencer and its editor as the box link reaches them.
class IoBoxPeer {
public:
    virtual ~IoBoxPeer() = default;
    // After every status frame whose elbow field was read.
    virtual void showlefty() = 0;
    virtual SeqDialogsView seq_dialogs() const = 0;
    virtual void press(const KeyPresses &presses) = 0;
};
