/*
 * Makes an outside text usable as one name within a folder, never as a path step.
 */
#include "common/file_name_part.h"

QString safeFileNamePart(const QString &part)
{
    QString out = part;
    for (QChar &c : out)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    if (out == u"." || out == u"..")
        out = QString(out.size(), u'_');
    return out;
}
