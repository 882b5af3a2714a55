#pragma once
// Texts from outside (scanned identifiers, serial numbers) that become part
// of a file name must not leave the folder they are meant for.
#include <QString>

// '/', '\' and control characters become '_'; a part that is "." or ".."
// becomes underscores of the same length.
QString safeFileNamePart(const QString &part);
