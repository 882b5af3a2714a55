/*
 * Gives the IoBox status line for no box, and the shared instance.
 */
#include "app/unwired.h"

#include "link/link_connect.h"

QString Unwired::io_status_line()
{
    const bool none[8] = {};
    return ::io_status_line(false, 0, 0, none, 0, 0);
}

Unwired &unwired()
{
    static Unwired none;
    return none;
}
