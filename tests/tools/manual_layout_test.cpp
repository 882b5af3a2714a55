// The printed manual: every character of its source reaches the page, once,
// and its pages are cut where a reader expects them cut: no heading alone at
// a page foot, no table row (nor a header row apart from its first row) over
// two pages, no program option ("/i:<name>", "--no-build") broken at a
// line's end.
#include "manual_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

const QChar word_joiner(0x2060);

QString manual_source()
{
    QFile file(QStringLiteral(SPINDORA_SOURCE_DIR "/docs/manual.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// A manual laid out on the printer's pages, as the build prints it.
struct printed {
    QBuffer bytes;
    QPdfWriter pdf{&bytes};
    QTextDocument doc;

    explicit printed(const QString &markdown, bool paginate = true)
    {
        bytes.open(QIODevice::WriteOnly);
        manual_layout::set_page(pdf);
        manual_layout::read(doc, markdown);
        if (paginate) {
            manual_layout::paginate(doc, pdf);
        } else { // the same pages, nothing moved
            doc.documentLayout()->setPaintDevice(&pdf);
            doc.setPageSize(QSizeF(pdf.width(), pdf.height()));
        }
        doc.documentLayout()->documentSize(); // the whole layout, not just its first steps
    }

    int page_of_line(const QTextBlock &block, int line) const
    {
        const QTextLine l = block.layout()->lineAt(line);
        const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
        return int((top + l.y() + l.height() / 2) / doc.pageSize().height());
    }
    int first_page(const QTextBlock &block) const { return page_of_line(block, 0); }
    int last_page(const QTextBlock &block) const
    {
        return page_of_line(block, block.layout()->lineCount() - 1);
    }

    // Every cut a reader would notice, one line each.
    std::string faults() const
    {
        QStringList found;
        std::map<std::pair<QTextTable *, int>, std::set<int>> row_pages;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QTextBlock next = block.next();
            if (block.blockFormat().headingLevel() > 0 && next.isValid() &&
                last_page(block) != first_page(next))
                found << QStringLiteral("heading alone at the foot of page %1: ").arg(last_page(block) + 1) +
                             block.text();
            if (QTextTable *table = QTextCursor(block).currentTable()) {
                const int row = table->cellAt(block.position()).row();
                for (int line = 0; line < block.layout()->lineCount(); ++line)
                    row_pages[{table, row}].insert(page_of_line(block, line));
            } else if (first_page(block) != last_page(block)) {
                // Drawn on both pages, its first lines hidden on the second
                // one but twice in the PDF's text.
                found << QStringLiteral("paragraph over two pages: ") + block.text();
            }
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                const QString text = block.text().mid(line.textStart(), line.textLength()).trimmed();
                const QString last_word = text.mid(text.lastIndexOf(u' ') + 1).remove(word_joiner);
                // (A "-" alone is a dash, not an option.)
                const auto option_mark = [](QChar c) { return c == u'/' || c == u'-'; };
                if (last_word == u"/" ||
                    (last_word.size() > 1 && option_mark(last_word.front()) && option_mark(last_word.back())))
                    found << QStringLiteral("option broken at a line's end: ") + text;
            }
        }
        for (const auto &[row, pages] : row_pages) {
            if (pages.size() > 1)
                found << QStringLiteral("table row %1 over two pages").arg(row.second);
            const auto next = row_pages.find({row.first, row.second + 1});
            if (row.second < row.first->format().headerRowCount() && next != row_pages.end() &&
                *pages.rbegin() != *next->second.begin())
                found << QStringLiteral("header row apart from its first row");
        }
        return found.join(u'\n').toStdString();
    }

    QString text() const { return doc.toPlainText().remove(word_joiner); }
};

// Sections of every length, so that headings, header rows, tall rows and
// long list items fall at every height of a page, and options at every
// place of a line.
QString crowded_markdown()
{
    QString md;
    for (int i = 0; i < 90; ++i) {
        md += QStringLiteral("## Section %1\n\n").arg(i);
        for (int k = 0; k < i % 7; ++k)
            md += QStringLiteral("A line of text.\n\n");
        md += QStringLiteral("Start it as %1`/i:<name>` or `run.sh --no-build --demo`.\n\n")
                  .arg(QStringLiteral("word ").repeated(i % 17));
        if (i % 4 == 1)
            md += QStringLiteral("1. %1\n2. Next.\n\n")
                      .arg(QStringLiteral("an item of a list ").repeated(5 + 7 * (i % 5)));
        if (i % 5 == 0) {
            md += QStringLiteral("| what | where |\n|---|---|\n");
            for (int row = 0; row < 4; ++row)
                md += QStringLiteral("| %1 | %2 |\n")
                          .arg(row)
                          .arg(QStringLiteral("a long cell ").repeated(8 * (row + i % 3)));
            md += u'\n';
        }
    }
    return md;
}

} // namespace

TEST(ManualLayout, HeadingsRowsAndOptionsAreNeverCut)
{
    EXPECT_NE(printed(crowded_markdown(), false).faults(), "") << "the fixture shows no cut to mend";
    const printed crowded(crowded_markdown());
    EXPECT_EQ(crowded.faults(), "");
    EXPECT_EQ(crowded.text().count(QStringLiteral("/i:<name>")), 90); // nothing lost on the way

    const printed manual(manual_source());
    EXPECT_EQ(manual.faults(), "");
    EXPECT_GT(manual.doc.pageCount(), 3);
}

// A backslash in the manual's text escapes a character that Markdown would
// take as markup; before any other character (a quote, a letter) it reads
// as an escape all the same and vanishes from the page, so a backslash
// meant to be printed is written twice. Then each character that Markdown
// can eat stands on the page as often as the source means it.
TEST(ManualLayout, EveryCharacterOfTheSourceIsPrinted)
{
    const QString source = manual_source();
    const QString markup = QStringLiteral("\\`*_<>|[]#~!");
    QString meant; // the source's text with its escapes resolved
    bool in_code = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'`')
            in_code = !in_code;
        else if (c == u'\\' && !in_code && i + 1 < source.size()) {
            const QChar escaped = source.at(++i);
            EXPECT_TRUE(markup.contains(escaped)) << "a backslash before '" << QString(escaped).toStdString()
                                                  << "' vanishes: " << source.mid(i - 20, 40).toStdString();
            meant += escaped;
        } else
            meant += c;
    }

    const QString text = printed(source).text();
    for (const QChar c : QStringLiteral("\\*_<>$"))
        EXPECT_EQ(text.count(c), meant.count(c)) << "'" << QString(c).toStdString() << "'";
}
