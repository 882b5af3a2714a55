#pragma once
// The box keys answer the sequencer's dialogs: a key has an edge when it is
// pressed in this status frame and was not in the one before.
#include "link/iobox_state.h"

class Sequencer;

// In the box's order: key 0 presses RETRY, key 1 SKIP, key 2 EXIT of the step
// error dialog, key 0 the OK of the remove-part dialog (each press happens
// only while its dialog is shown and its button enabled); while an other step
// waits for its answer, key 0 answers OK and key 1 NG, NG winning when both
// come in one frame.
void press_key_edges(const bitcheck_type &b, Sequencer &sequencer);
