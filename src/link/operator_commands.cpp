/*
 * Builds the operator's tool commands and the clock-setting pair and queues them with add_cmd.
 */
#include "link/operator_commands.h"

#include "link/frames.h"

bool queue_tool_command(LinkState &s, const char *kind, int program_index)
{
    if (program_index < 0)
        return false;
    add_cmd(s, kind + frames::hex(program_index, 4));
    return true;
}

QByteArray set_clock_command(const QDateTime &t)
{
    return "TS" + t.toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
}

int set_clock_try(LinkState &s)
{
    const QDateTime t = s.pc_time();
    const int ms = t.time().msec();
    if (ms >= SET_CLOCK_WINDOW_MS)
        return 1000 - ms;
    add_cmd(s, set_clock_command(t));
    add_cmd(s, "TR");
    return 0;
}
