#pragma once
// View 2 of a sequencer step: the step's rich-text instruction. Every reader
// of instruction files goes through here.
#include <QString>

class QTextEdit;

// Empties the view (white, black Arial 30), then shows the file's rich
// text. A file that cannot be read leaves the view empty; false then.
bool load_rtf_view(QTextEdit *view, const QString &file_name);
