#pragma once
// The operator's manual as the printer lays it out: the Markdown read into a
// document and cut into pages the way a reader expects of a printed manual.
// A heading never stands alone at the foot of a page, a table's header row
// stays with its first row, a table row is never cut in two, and a program
// option such as "/i:<name>" is never broken after its slash.
#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace manual_layout {

// The manual's page: A4 with its margins.
void set_page(QPagedPaintDevice &device);

// Reads markdown into doc in the manual's font.
void read(QTextDocument &doc, const QString &markdown);

// Lays doc out in pages of device (its paint area less a strip at the foot
// for the page number) and moves each heading or table row that would be
// cut from what follows it to the top of the next page.
void paginate(QTextDocument &doc, QPagedPaintDevice &device);

// Paints the pages of a paginated doc on device, each numbered at its foot.
void print(QTextDocument &doc, QPagedPaintDevice &device);

} // namespace manual_layout
