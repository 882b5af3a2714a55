#pragma once
// Reads the rich text that a formatting editor writes for step instructions:
// font and colour tables, paragraphs with alignment and indents, the font,
// size, bold, italic, underline, strike-out, text and background colour of
// the characters, tabs and line breaks. Text is Windows-1252 with \'hh
// escapes and \uN characters. Everything else (unknown control words,
// pictures, objects, style sheets, document info, optional destinations)
// is skipped.
//
// Reading never fails: broken input gives what could be understood, a cut
// file what came before the cut. Bytes that do not start an RTF group are
// read as a plain text, one paragraph per line.
#include "platform/rtf_document.h"

#include <QByteArray>

RtfDocument read_rtf(const QByteArray &bytes);
