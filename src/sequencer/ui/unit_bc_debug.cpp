/*
 * Builds the non-modal barcode debug window and fills it on every parse: the received scan goes
 * into a read-only rich edit and, for each field in use, the raw text, mask and result go into a
 * table. Row 0 serves as title row and column 0 as field numbers; both are written when the
 * program shows the window, and show_parse rewrites only columns 1 to 3. Table items are made on
 * first write by setCell.
 */
#include "sequencer/ui/unit_bc_debug.h"

#include "sequencer/scan_debug_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

Tform_bc_debug *form_bc_debug = nullptr;

namespace {
// One row per possible field plus the title row.
constexpr int kRows = qr_config_t::max_fields + 1;
constexpr int kColumns = 4;
} // namespace

Tform_bc_debug::Tform_bc_debug(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_bc_debug"));
    setWindowTitle(tr("Barcode Debug"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Received String:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFixedHeight(60);
    Label2 = new QLabel(QStringLiteral("Parsed Fields:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The first row is the grid's fixed title row, so rows 1..20 are the
    // field numbers.
    sg_fields = new QTableWidget(kRows, kColumns, this);
    sg_fields->setObjectName(QStringLiteral("sg_fields"));
    sg_fields->horizontalHeader()->hide();
    sg_fields->verticalHeader()->hide();
    sg_fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_fields->setColumnWidth(0, 40);
    for (int c = 1; c < kColumns; ++c)
        sg_fields->setColumnWidth(c, 180);
    lay->addWidget(Label1);
    lay->addWidget(RichEdit1);
    lay->addWidget(Label2);
    lay->addWidget(sg_fields, 1);
    resize(620, 560);
}

void Tform_bc_debug::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows made by the program rebuild titles and numbers; a spontaneous show from the
    // window system leaves the table as it is.
    if (!event->spontaneous())
        FormShow();
}

void Tform_bc_debug::FormShow()
{
    RichEdit1->clear();
    const char *titles[kColumns] = {"No.", "Scanned String", "Mask", "Result String"};
    for (int c = 0; c < kColumns; ++c) {
        setCell(c, 0, QString::fromLatin1(titles[c]));
        // Coloured after setCell, which guarantees the item exists, so the title row looks like a
        // fixed header.
        sg_fields->item(0, c)->setBackground(palette().button());
    }
    for (int r = 1; r < kRows; ++r) {
        setCell(0, r, QString::number(r));
        sg_fields->setRowHeight(r, 20);
    }
}

void Tform_bc_debug::show_parse(const QString &scan, const ParsedScan &parsed, const qr_config_t &cfg)
{
    if (!isVisible())
        show();
    RichEdit1->clear();
    RichEdit1->setHtml(scan_debug_html(scan));
    // Old values are cleared first, so fields of a longer earlier scan do not remain under a
    // shorter one.
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c < kColumns; ++c)
            setCell(c, r, QString());
    // Fields are numbered from 1, as are the table rows, so field i lands in row i.
    for (int i = 1; i <= parsed.fields; ++i) {
        setCell(1, i, parsed.raw[i]);
        setCell(2, i, cfg.mask[i]);
        setCell(3, i, parsed.barcode[i]);
    }
}

QString Tform_bc_debug::cell(int col, int row) const
{
    const QTableWidgetItem *item = sg_fields->item(row, col);
    // A cell never written has no item and reads as empty.
    return item ? item->text() : QString();
}

void Tform_bc_debug::setCell(int col, int row, const QString &text)
{
    QTableWidgetItem *item = sg_fields->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        sg_fields->setItem(row, col, item);
    }
    item->setText(text);
}
