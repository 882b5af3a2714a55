#include "manual_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace manual_layout {
namespace {

// The strip at the foot of every page that holds the page number.
constexpr qreal foot_mm = 10;

const QChar word_joiner(0x2060);

// A word that begins with '/' or '-' is a program option ("/i:<name>",
// "/global", "--no-build") or an absolute path ("/dev/ttyUSB0"), and a
// hyphen before a capital joins a name ("sq-PEDAL", "Q-DAS"). The common
// line-breaking rules allow a break after each such '/' and '-', which
// would print half an option or name at a line's end, looking like a word
// cut by hyphenation. A word joiner after each of them forbids that break
// and prints nothing.
void join_names(QTextDocument &doc)
{
    static const QRegularExpression option_word(QStringLiteral("(?:^|(?<=[\\s(\"']))[-/][^\\s]+"));
    QTextCursor found(&doc);
    while (!(found = doc.find(option_word, found)).isNull()) {
        const QString word = found.selectedText();
        QTextCursor at(&doc);
        for (qsizetype i = word.size() - 2; i >= 0; --i) // from the back: the positions before stay
            if (word.at(i) == u'/' || word.at(i) == u'-') {
                at.setPosition(found.selectionStart() + int(i) + 1);
                at.insertText(word_joiner);
            }
        found.setPosition(found.selectionEnd()); // the selection grew with the joiners
    }
    static const QRegularExpression name_hyphen(QStringLiteral("(?<=\\w)-(?=\\p{Lu})"));
    found = QTextCursor(&doc);
    while (!(found = doc.find(name_hyphen, found)).isNull())
        found.insertText(QStringLiteral("-") + word_joiner);
}

// What must not be cut from what follows it, or cut in itself: one block of
// the page's flow, or one table row with the blocks of all its cells.
struct unit {
    std::vector<QTextBlock> starts; // the block(s) a page break goes before
    int first_page = 0;             // the page of its first line
    int last_page = 0;              // the page of its last line
    bool keep_with_next = false;    // a heading, or a table's header row
    bool is_row = false;
    // A paragraph over a page's foot that would leave one line alone there
    // or at the next page's top when it is split.
    bool lone_line = false;
};

class pages {
public:
    explicit pages(QTextDocument &doc) : layout_(doc.documentLayout()), height_(doc.pageSize().height()) {}

    // Adds block's lines to u.
    void add(unit &u, const QTextBlock &block, bool first_block) const
    {
        const int lines = line_count(block);
        if (lines == 0)
            return;
        const int first = page_of(block, 0);
        const int last = page_of(block, lines - 1);
        u.first_page = first_block ? first : std::min(u.first_page, first);
        u.last_page = first_block ? last : std::max(u.last_page, last);
    }

    int line_count(const QTextBlock &block) const
    {
        layout_->blockBoundingRect(block); // lays the block out
        return block.layout() ? block.layout()->lineCount() : 0;
    }

    // A line's page is the one that holds its middle: a line moved to the
    // top of a page may start a hair above it, as the layout rounds.
    int page_of(const QTextBlock &block, int line) const
    {
        const QTextLine l = block.layout()->lineAt(line);
        return int((layout_->blockBoundingRect(block).top() + l.y() + l.height() / 2) / height_);
    }

private:
    QAbstractTextDocumentLayout *layout_;
    qreal height_;
};

unit block_unit(const pages &p, const QTextBlock &block)
{
    unit u;
    u.starts.push_back(block);
    u.keep_with_next = block.blockFormat().headingLevel() > 0;
    p.add(u, block, true);
    const int lines = p.line_count(block);
    int on_first_page = 0;
    while (on_first_page < lines && p.page_of(block, on_first_page) == u.first_page)
        ++on_first_page;
    u.lone_line = on_first_page < lines && (on_first_page == 1 || (on_first_page == 2 && lines == 3));
    return u;
}

unit row_unit(const pages &p, QTextTable *table, int row)
{
    unit u;
    u.is_row = true;
    u.keep_with_next = row < table->format().headerRowCount();
    bool first = true;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column)
            continue; // spanned by another cell
        u.starts.push_back(table->document()->findBlock(cell.firstPosition()));
        for (auto it = cell.begin(); !it.atEnd(); ++it)
            if (it.currentBlock().isValid()) {
                p.add(u, it.currentBlock(), first);
                first = false;
            }
    }
    return u;
}

// The page's flow in order: the blocks of the root frame and the rows of
// its tables.
std::vector<unit> units_of(QTextDocument &doc)
{
    // The layout runs in steps as it is asked; this asks for all of it.
    doc.documentLayout()->documentSize();
    const pages p(doc);
    std::vector<unit> units;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid())
            units.push_back(block_unit(p, it.currentBlock()));
        else if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            for (int row = 0; row < table->rows(); ++row)
                units.push_back(row_unit(p, table, row));
    }
    return units;
}

bool breaks_before(const unit &u)
{
    return u.starts.front().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

void break_before(QTextDocument &doc, const unit &u)
{
    for (const QTextBlock &block : u.starts) {
        QTextCursor cursor(&doc);
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

// The unit that a page break should go before to mend the first cut from
// index on, or -1 when nothing more can be mended. A cut unit moves to the
// next page together with the headings (and header rows) that lead to it;
// so does a paragraph that would leave one line alone.
int first_mend(const std::vector<unit> &units, size_t &index)
{
    for (; index < units.size(); ++index) {
        const unit &u = units[index];
        const bool row_cut = u.is_row && u.first_page != u.last_page;
        const bool cut_from_next =
            u.keep_with_next && index + 1 < units.size() && u.last_page != units[index + 1].first_page;
        if (!row_cut && !cut_from_next && !u.lone_line)
            continue;
        size_t start = index;
        while (start > 0 && units[start - 1].keep_with_next)
            --start;
        // Already at the top of a page, or moved before: a break there
        // would only leave a page empty.
        if (start == 0 || breaks_before(units[start]) ||
            units[start - 1].last_page != units[start].first_page)
            continue;
        return int(start);
    }
    return -1;
}

// A paragraph that runs over the foot of a page becomes two, one on each
// page. Left whole, it would be printed twice in part: the layout draws a
// block's last line above the part of the page it is asked to draw, so the
// lines of the first page are drawn again above the second one's top; the
// painter's clip hides them there, but their text stays in the PDF, where a
// search or a reader finds it twice. (A paragraph that would leave one line
// alone has moved on whole before; a longer one leaves two lines for the
// next page.) Splits the first such block; false when there is none.
bool split_at_page_foot(QTextDocument &doc)
{
    doc.documentLayout()->documentSize();
    const pages p(doc);
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        const int lines = block.isValid() ? p.line_count(block) : 0;
        int line = 1;
        while (line < lines && p.page_of(block, line) == p.page_of(block, 0))
            ++line;
        if (line >= lines)
            continue;
        if (line == lines - 1 && line > 2)
            --line;
        QTextCursor cursor(&doc);
        cursor.setPosition(block.position() + block.layout()->lineAt(line).textStart());
        cursor.insertBlock(); // the tail, with the head's formats
        QTextBlockFormat tail = cursor.blockFormat();
        tail.setTopMargin(0);
        tail.setTextIndent(0);
        tail.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(tail);
        if (QTextList *list = cursor.block().textList())
            list->remove(cursor.block()); // the item goes on; it is not a new one
        QTextCursor head(cursor.block().previous());
        QTextBlockFormat format = head.blockFormat();
        format.setBottomMargin(0);
        head.setBlockFormat(format);
        return true;
    }
    return false;
}

} // namespace

void set_page(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(25, 20, 25, 15), QPageLayout::Millimeter));
}

void read(QTextDocument &doc, const QString &markdown)
{
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(10);
    doc.setDefaultFont(body);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    join_names(doc);
}

void paginate(QTextDocument &doc, QPagedPaintDevice &device)
{
    // The text's page is the device's less the foot. (A bottom margin of
    // the root frame would do the same, but the layout then breaks pages
    // early.)
    doc.documentLayout()->setPaintDevice(&device);
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setMargin(0);
    doc.rootFrame()->setFrameFormat(root);
    doc.setPageSize(QSizeF(device.width(), device.height() - foot_mm / 25.4 * device.logicalDpiY()));

    // Each break moves what follows it, so the flow is measured again after
    // each one; every unit takes at most one break and every page foot at
    // most one split, so this ends.
    do {
        size_t index = 0;
        for (;;) {
            const std::vector<unit> units = units_of(doc);
            const int mend = first_mend(units, index);
            if (mend < 0)
                break;
            break_before(doc, units[size_t(mend)]);
            index = size_t(mend);
        }
    } while (split_at_page_foot(doc));
}

void print(QTextDocument &doc, QPagedPaintDevice &device)
{
    const QSizeF page = doc.pageSize();
    const QRectF foot(0, page.height(), page.width(), device.height() - page.height());
    // The layout draws every line that touches its clip, and a line near a
    // page's edge may reach a little over it: it would be printed on both
    // pages, cut off by the painter on one but still in the PDF's text. A
    // line belongs to the page that holds its middle, so the layout's clip
    // stays a quarter line inside the page, and the painter's a quarter line
    // outside it, which leaves a line's overhang whole.
    const qreal quarter_line = QFontMetricsF(doc.defaultFont(), &device).height() / 4;
    QPainter painter(&device);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view.adjusted(0, -quarter_line, 0, quarter_line));
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view.adjusted(0, quarter_line, 0, -quarter_line);
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(doc.defaultFont());
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
    }
}

} // namespace manual_layout
