/*
 * Turns the key edges of one status frame into sequencer presses; the caller stores last_key
 * afterwards.
 */
#include "link/iobox_keys.h"

#include "sequencer/sequencer.h"

namespace {
constexpr int SEQ_OK_WAITING = 255, SEQ_OK = 0, SEQ_NG = 1;
}

void press_key_edges(const bitcheck_type &b, Sequencer &sequencer)
{
    bool edge[3];
    for (int j = 0; j < 3; ++j)
        edge[j] = b.key[j] && !b.last_key[j];
    if (edge[0])
        sequencer.press_retry();
    if (edge[1])
        sequencer.press_skip();
    if (edge[2])
        sequencer.press_exit();
    if (edge[0])
        sequencer.press_remove_part_ok();
    // When both keys have an edge in one frame, edge 1 decides, giving NG. The answer is set only
    // while the result still reads 255, waiting.
    if ((edge[0] || edge[1]) && sequencer.seq_ok_result() == SEQ_OK_WAITING)
        sequencer.set_seq_ok_result(edge[1] ? SEQ_NG : SEQ_OK);
}
