#pragma once
// Names that come from outside (a scanner, a drop file) and are used as a
// file name inside a chosen folder.
#include <QString>

// True when name can only name an entry of the folder it is put in: no '/'
// or '\', no control character, and neither "." nor "..".
bool is_plain_file_name(const QString &name);
