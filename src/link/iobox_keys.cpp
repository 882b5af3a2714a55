#include "link/iobox_keys.h"

KeyPresses key_edge_actions(const bitcheck_type &b, const SeqDialogsView &view)
{
    bool edge[3];
    for (int j = 0; j < 3; ++j)
        edge[j] = b.key[j] && !b.last_key[j];
    KeyPresses p;
    if (view.error_visible) {
        p.retry = edge[0] && view.retry_enabled;
        p.skip = edge[1] && view.skip_enabled;
        p.exit = edge[2] && view.exit_enabled;
    }
    if (view.confirm_visible)
        p.confirm_ok = edge[0] && view.confirm_ok_enabled;
    if (view.seq_ok_result == SEQ_OK_WAITING) {
        if (edge[1])
            p.seq_ok_result = 1;
        else if (edge[0])
            p.seq_ok_result = 0;
    }
    return p;
}
