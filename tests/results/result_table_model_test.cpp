#include "results/result_table_model.h"
#include "results/temp_log.h"
#include "results/ui/result_table_view.h"
#include "support/paint_counter.h"

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

result_row row(int number, const QString &result = "1")
{
    result_row r;
    r[0] = QString::number(number);
    r[3] = QStringLiteral("serial %1").arg(number);
    r[5] = result;
    r[VALIDCOL] = "1";
    return r;
}

void fill(result_table_model &m, int n)
{
    for (int i = 1; i <= n; ++i)
        m.append_row(row(i));
}

QStringList column(const result_table_model &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, c);
    return out;
}

} // namespace

TEST(ResultTable, EmptyTableShowsOneEmptyRowAndTheFirstResultTakesIt)
{
    result_table_model m;
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.columnCount(), 44);
    EXPECT_EQ(m.result_count(), 0);
    EXPECT_EQ(m.kind_of_row(0), result_table_model::row_kind::empty);

    int inserted = 0, resets = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    m.append_row(row(1));
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(inserted, 0);
    m.append_row(row(2));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(inserted, 1); // only the new row, never a reset
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(m.result_count(), 2);
}

TEST(ResultTable, DeleteRenumbersAndCounts)
{
    struct Case {
        int rows, first, count;
        QStringList numbers;
        int result_count;
    };
    const Case cases[] = {
        {5, 1, 2, {"1", "2", "3"}, 3}, // rows 2..3 of five
        {1, 0, 1, {""}, 0},            // the only row: one empty row stays
        {3, 2, 5, {"1", "2"}, 2},      // a selection past the end is cut
        {3, 0, 3, {""}, 0},
        {3, 7, 1, {"1", "2", "3"}, 3}, // outside: nothing
    };
    for (const Case &c : cases) {
        result_table_model m;
        fill(m, c.rows);
        m.delete_rows(c.first, c.count);
        EXPECT_EQ(column(m, 0), c.numbers) << c.rows << " " << c.first << " " << c.count;
        EXPECT_EQ(m.result_count(), c.result_count);
    }
    result_table_model m;
    fill(m, 5);
    m.delete_rows(1, 2);
    EXPECT_EQ(column(m, 3), (QStringList{"serial 1", "serial 4", "serial 5"}));
}

TEST(ResultTable, InvalidateValidateAndClear)
{
    result_table_model m;
    m.invalidate_rows(0, 1); // no data: nothing
    EXPECT_FALSE(m.validate_last_row());
    EXPECT_EQ(m.cell(0, VALIDCOL), "");

    fill(m, 5);
    m.invalidate_rows(1, 3);
    EXPECT_EQ(column(m, VALIDCOL), (QStringList{"1", "0", "0", "0", "1"}));
    EXPECT_FALSE(m.is_valid(2));

    result_row waiting = row(6);
    waiting[VALIDCOL] = "0";
    m.append_row(waiting);
    EXPECT_TRUE(m.validate_last_row());
    EXPECT_EQ(m.cell(5, VALIDCOL), "1");
    EXPECT_EQ(m.cell(3, VALIDCOL), "0"); // only the last row

    m.clear_results();
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.result_count(), 0);
    EXPECT_EQ(m.cell(0, 0), "");
}

TEST(ResultTable, RowKindFollowsResultColumn)
{
    result_table_model m;
    for (const char *r : {"1", "0", "23", " 1", "x"})
        m.append_row(row(m.result_count() + 1, r));
    using K = result_table_model::row_kind;
    EXPECT_EQ(m.kind_of_row(0), K::ok);
    EXPECT_EQ(m.kind_of_row(1), K::not_ok);
    EXPECT_EQ(m.kind_of_row(2), K::not_ok);
    EXPECT_EQ(m.kind_of_row(3), K::empty);
    EXPECT_EQ(m.kind_of_row(4), K::empty);
}

TEST(ResultTable, TitlesForShownColumnsOnly)
{
    result_table_model m;
    QStringList titles;
    for (int c = 0; c < 44; ++c)
        titles << QStringLiteral("t%1").arg(c);
    m.set_titles(titles);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "t0");
    EXPECT_EQ(m.headerData(42, Qt::Horizontal).toString(), "t42");
    EXPECT_EQ(m.headerData(43, Qt::Horizontal).toString(), "");
}

TEST(TempLog, CreatedOrEmptiedWithItsHeader)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/temperature.csv";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old lines\r\n");
    old.close();
    EXPECT_EQ(rewrite_temp_log(dir.path()), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Date;Time;Temp (\xB0"
                                      "C);Torque (Nm);adc\r\n"));

    QString error;
    EXPECT_EQ(rewrite_temp_log(path + "/under-a-file", &error), "");
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// The viewport's painted area, as one rectangle.
struct PaintedArea : QObject {
    QWidget *viewport;
    QRect area;
    explicit PaintedArea(QWidget *v) : viewport(v) { v->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == viewport && e->type() == QEvent::Paint)
            area |= static_cast<QPaintEvent *>(e)->rect();
        return false;
    }
};

} // namespace

// A result adds a row below the others: the view repaints from that row
// down, not the rows above it. A deletion still lays everything out.
TEST(ResultTable, AppendedRowRepaintsOnlyItselfAndBelow)
{
    result_table_model model;
    result_grid_view view;
    view.setModel(&model);
    view.resize(600, 400);
    fill(model, 3);
    view.show();
    settle_paints();

    PaintedArea painted(view.viewport());
    model.append_row(row(4));
    settle_paints();
    const int top = view.rowViewportPosition(3);
    EXPECT_GT(top, 0);
    ASSERT_FALSE(painted.area.isEmpty());
    EXPECT_GE(painted.area.top(), top);

    painted.area = QRect();
    model.delete_rows(0, 1);
    settle_paints();
    EXPECT_EQ(painted.area.top(), 0);
    EXPECT_EQ(column(model, 3), (QStringList{"serial 2", "serial 3", "serial 4"}));
    EXPECT_EQ(view.rowViewportPosition(2), top - view.rowHeight(0));
}

// Once the table scrolls, a result moves the scroll range on every row. The
// frame and the scroll bars around the rows must not repaint for it when they
// look the same; only the rows do.
TEST(ResultTable, AppendedRowLeavesFrameAndScrollBarsAlone)
{
    result_table_model model;
    result_grid_view view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(300, 200); // narrower and lower than the rows: both scroll bars
    fill(model, 2000);
    view.show();
    auto append_and_show = [&] {
        model.append_row(row(model.rowCount() + 1));
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        view.setCurrentIndex(last);
        view.scrollTo(last);
        settle_paints();
    };
    append_and_show(); // scrolls down and settles the slider at the bottom
    append_and_show();
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());
    ASSERT_TRUE(view.horizontalScrollBar()->isVisible());

    PaintCounter counter({&view});
    for (int i = 0; i < 3; ++i)
        append_and_show();
    EXPECT_EQ(counter.painted.count("qt_scrollarea_viewport"), counter.painted.size())
        << qPrintable(counter.painted.join(' '));
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(model.index(model.rowCount() - 1, 0))));

    // The bar still shows a slider that moves: scrolled to the top, it repaints.
    counter.painted.clear();
    view.scrollToTop();
    settle_paints();
    EXPECT_TRUE(counter.painted.contains("QScrollBar")) << qPrintable(counter.painted.join(' '));
}

// The titles are bold while their column holds a selected cell. A result
// moves the selection from one row to the next, which changes no title, so
// the title row must not repaint for it; clearing or making a selection
// still repaints it.
TEST(ResultTable, MovingSelectionLeavesTitlesAloneUnlessTheirLookChanges)
{
    result_table_model model;
    result_grid_view view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ContiguousSelection);
    model.set_titles({"No.", "Date", "Time", "Serial No."});
    view.resize(300, 200);
    fill(model, 50);
    view.show();
    auto append_and_select = [&] {
        model.append_row(row(model.rowCount() + 1));
        view.setCurrentIndex(model.index(model.rowCount() - 1, 0));
        settle_paints();
    };
    append_and_select();
    QHeaderView *titles = view.horizontalHeader();
    ASSERT_TRUE(titles->isVisible());
    ASSERT_TRUE(titles->highlightSections());

    PaintCounter counter({titles});
    for (int i = 0; i < 3; ++i)
        append_and_select();
    EXPECT_TRUE(counter.painted.isEmpty()) << qPrintable(counter.painted.join(' '));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(model.rowCount() - 1, {}));

    const QImage bold = titles->grab().toImage();
    view.clearSelection();
    settle_paints();
    EXPECT_FALSE(counter.painted.isEmpty());
    EXPECT_NE(titles->grab().toImage(), bold);

    counter.painted.clear();
    view.selectAll();
    settle_paints();
    EXPECT_FALSE(counter.painted.isEmpty());
}

// While the table fills, each result shrinks the slider by a little; only the
// strip its upper end swept is repainted. What reaches the screen must be
// the bar as a full repaint draws it.
TEST(ResultTable, ScrollBarRepaintedInStripsLooksAsRepaintedWhole)
{
    result_table_model model;
    result_grid_view view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(300, 200);
    fill(model, 3);
    view.show();
    settle_paints();
    QScrollBar *bar = view.verticalScrollBar();

    int strips = 0, compared = 0;
    struct StripCounter : QObject {
        QWidget *bar;
        int *strips;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (o == bar && e->type() == QEvent::Paint &&
                !static_cast<QPaintEvent *>(e)->rect().contains(bar->rect()))
                ++*strips;
            return false;
        }
    } counter;
    counter.bar = bar;
    counter.strips = &strips;
    bar->installEventFilter(&counter);

    for (int i = 0; i < 120; ++i) {
        model.append_row(row(model.rowCount() + 1));
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        view.setCurrentIndex(last);
        view.scrollTo(last);
        settle_paints();
        if (!bar->isVisible())
            continue;
        const QPoint at = bar->mapTo(view.window(), QPoint(0, 0));
        const QImage shown =
            view.screen()
                ->grabWindow(view.window()->winId(), at.x(), at.y(), bar->width(), bar->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage whole = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown, whole) << "after row " << model.rowCount();
        ++compared;
    }
    EXPECT_GT(compared, 50);
    EXPECT_GT(strips, 20);
}

namespace {

// The cell as plainly drawn: background, then the text right-aligned at the
// top between 3-pixel margins, struck out unless the row is valid.
class plain_cell_delegate : public QStyledItemDelegate {
public:
    plain_cell_delegate(const result_table_model *model, QObject *parent)
        : QStyledItemDelegate(parent), model_(model)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        QColor background = Qt::white;
        if (model_->kind_of_row(index.row()) == result_table_model::row_kind::ok)
            background = selected ? QColor(0xD0, 0xFF, 0xD0) : QColor(0xE0, 0xFF, 0xE0);
        else if (model_->kind_of_row(index.row()) == result_table_model::row_kind::not_ok)
            background = selected ? QColor(0xFF, 0xD0, 0xD0) : QColor(0xFF, 0xE0, 0xE0);
        painter->save();
        painter->fillRect(option.rect, background);
        QFont font = option.font;
        font.setStrikeOut(!model_->is_valid(index.row()));
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignTop,
                          model_->cell(index.row(), index.column()));
        painter->restore();
    }

private:
    const result_table_model *model_;
};

// Six rows holding the texts in turn, each row shifted by one column.
void fill_rotating(result_table_model &model, const QStringList &texts, bool mark_rows)
{
    for (int r = 0; r < 6; ++r) {
        result_row cells;
        for (int c = 0; c < VALIDCOL; ++c)
            cells[size_t(c)] = texts[(r + c) % texts.size()];
        cells[5] = "1";
        cells[VALIDCOL] = "1";
        if (mark_rows) {
            cells[0] = QString::number(r + 1);
            cells[5] = r == 2 ? "23" : "1";       // one row not OK
            cells[VALIDCOL] = r == 3 ? "0" : "1"; // one row struck out
        }
        model.append_row(cells);
    }
}

// One model in two tables side by side: drawn from the kept texts, and plainly.
struct side_by_side {
    result_grid_view fast, plain;
    side_by_side(result_table_model &model, int column_width)
    {
        fast.setItemDelegate(new result_cell_delegate(&model, &fast));
        plain.setItemDelegate(new plain_cell_delegate(&model, &plain));
        for (result_grid_view *view : {&fast, &plain}) {
            view->setModel(&model);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->resize(1400, 300);
            for (int c = 0; c < VALIDCOL; ++c)
                view->setColumnWidth(c, column_width + 7 * (c % 5));
            view->selectRow(4);
            view->show();
        }
    }
};

} // namespace

// The table keeps laid-out texts to draw them again quickly; what it draws
// must be what the plain way of drawing a cell gives, for every kind of text
// and row, and again when the same texts are drawn a second time.
TEST(ResultTable, CellsLookAsDrawnPlainly)
{
    const QStringList texts = {"1",
                               "2026-12-13",
                               "12:34:56",
                               "SN0000123456",
                               "Nm",
                               "12345.678",
                               "A part name much longer than its column is wide",
                               "Gr\u00F6\u00DFe \u00C4\u00D6\u00DC",
                               "Schraube \u20AC 5",
                               "two\nlines",
                               "tab\there",
                               ""};
    result_table_model model;
    fill_rotating(model, texts, true);
    side_by_side views(model, 60);
    settle_paints();
    const QImage first = views.fast.viewport()->grab().toImage();
    EXPECT_EQ(first, views.plain.viewport()->grab().toImage());
    EXPECT_EQ(views.fast.viewport()->grab().toImage(), first); // drawn from what was kept
}

// The same for the table's font as the system may set it (bold and italic
// glyphs reach past their advance), texts with spaces at either end, and rows
// lower than the font.
TEST(ResultTable, CellsLookAsDrawnPlainlyInAnyFontAndRowHeight)
{
    const QStringList texts = {" 12",         "12 ",  "  a b  ", "x",
                               "999999999.9", "-0.5", "\u00A0f", "\u00FF\u00FF"};
    result_table_model model;
    fill_rotating(model, texts, false);
    side_by_side views(model, 40);
    struct Case {
        const char *what;
        std::function<void(QFont &)> font;
        int row_height; // 0: as the style gives
    };
    const Case cases[] = {
        {"as it is", [](QFont &) {}, 0},
        {"larger", [](QFont &f) { f.setPointSize(f.pointSize() + 9); }, 0},
        {"bold", [](QFont &f) { f.setBold(true); }, 0},
        {"italic", [](QFont &f) { f.setItalic(true); }, 0},
        {"serif", [](QFont &f) { f.setFamily("DejaVu Serif"); }, 0},
        {"rows lower than the text", [](QFont &f) { f.setPointSize(f.pointSize() + 9); }, 12},
    };
    const QFont original = views.fast.font();
    for (const Case &c : cases) {
        for (result_grid_view *view : {&views.fast, &views.plain}) {
            QFont f = original;
            c.font(f);
            view->setFont(f);
            view->verticalHeader()->setMinimumSectionSize(5);
            view->verticalHeader()->setDefaultSectionSize(c.row_height ? c.row_height
                                                                       : QFontMetrics(f).height() + 6);
        }
        settle_paints();
        EXPECT_EQ(views.fast.viewport()->grab().toImage(), views.plain.viewport()->grab().toImage())
            << c.what;
    }
}
