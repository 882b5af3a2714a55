/*
 * Accepts only a name that stays inside its folder and carries no control character.
 */
#include "common/plain_file_name.h"

bool is_plain_file_name(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}
