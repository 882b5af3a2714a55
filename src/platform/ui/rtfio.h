#pragma once
// The rich-text file reader and writer of the text views: RTF files into a
// QTextDocument and back, through the GUI-free reader and writer.
#include "platform/rtf_document.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtfio {

// The document is emptied and filled with the text; never fails.
void read(const QByteArray &rtf, QTextDocument *doc);
QByteArray write(const QTextDocument *doc);

// The plain form of a document and back.
RtfDocument to_rtf_document(const QTextDocument *doc);
void from_rtf_document(const RtfDocument &rtf, QTextDocument *doc);

// A file that cannot be opened leaves the document as it was: false, with
// the reason in *error.
bool load_file(const QString &file_name, QTextDocument *doc, QString *error = nullptr);
// Written whole (temporary file and rename).
bool save_file(const QString &file_name, const QTextDocument *doc, QString *error = nullptr);

} // namespace rtfio
