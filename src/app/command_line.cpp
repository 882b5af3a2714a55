/*
 * Scans the arguments for "/global" and "/i:<name>"; anything else is skipped.
 */
#include "app/command_line.h"

CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine cl;
    for (const QString &arg : args) {
        if (arg.isEmpty() || arg.at(0) != u'/')
            continue;
        const QString rest = arg.mid(1);
        const qsizetype colon = rest.indexOf(u':');
        // Without a colon the whole rest is the key, so a bare "/i" sets an empty instance and
        // "/global:x" still counts as "/global".
        const QString key = colon < 0 ? rest : rest.left(colon);
        const QString value = colon < 0 ? QString() : rest.mid(colon + 1);
        if (key == QLatin1String("global"))
            cl.use_global = true;
        else if (key == QLatin1String("i"))
            cl.instance = value;
    }
    return cl;
}
