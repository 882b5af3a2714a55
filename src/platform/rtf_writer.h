#pragma once
// Writes a rich text as RTF with only what the reader understands: a font
// and a colour table, paragraphs with alignment and indents, runs with
// their full character format. Text goes out as Windows-1252 (\'hh above
// ASCII); characters that Windows-1252 cannot hold as \uN followed by '?'.
#include "platform/rtf_document.h"

#include <QByteArray>

QByteArray write_rtf(const RtfDocument &doc);
