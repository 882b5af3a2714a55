#include "results/ui/result_table_view.h"

#include "results/result_table_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>

#include <cmath>

namespace {

constexpr int MARGIN = 3;

QColor from_tcolor(uint32_t bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

} // namespace

result_cell_delegate::result_cell_delegate(const result_table_model *model, QObject *parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

const result_cell_delegate::laid_text *result_cell_delegate::laid_out(const QString &text,
                                                                      const QFont &font) const
{
    // Printable Latin-1 only: one line, left to right, no tab stops. Spaces
    // at either end count or not depending on the layout's options.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() > 0xFF)
            return nullptr;
    if (text.front().isSpace() || text.back().isSpace())
        return nullptr;
    if (font != texts_font_) {
        texts_.clear();
        texts_font_ = font;
        texts_line_height_ = QFontMetrics(font).lineSpacing();
    }
    auto it = texts_.constFind(text);
    if (it == texts_.constEnd()) {
        // The visible cells fit many times over; a long shift's values
        // start the store afresh now and then.
        if (texts_.size() >= 4096)
            texts_.clear();
        laid_text laid;
        laid.text.setText(text);
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.prepare(QTransform(), font);
        laid.advance = QFontMetricsF(font).horizontalAdvance(text);
        it = texts_.insert(text, laid);
    }
    return &*it;
}

void result_cell_delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = Qt::white;
    switch (model_->kind_of_row(index.row())) {
    case result_table_model::row_kind::ok:
        background = from_tcolor(selected ? 0xD0FFD0 : 0xE0FFE0);
        break;
    case result_table_model::row_kind::not_ok:
        background = from_tcolor(selected ? 0xD0D0FF : 0xE0E0FF);
        break;
    case result_table_model::row_kind::empty:
        break;
    }
    painter->fillRect(option.rect, background);
    const QString text = model_->cell(index.row(), index.column());
    if (text.isEmpty())
        return;
    const QRect text_rect = option.rect.adjusted(MARGIN, 0, -MARGIN, 0);
    const bool struck = !model_->is_valid(index.row());
    // At a fractional pixel ratio or under a scaling transform the kept glyph
    // positions round otherwise than a fresh layout's.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const bool whole_pixels =
        ratio == std::round(ratio) && painter->transform().type() <= QTransform::TxTranslate;
    const laid_text *laid = struck || !whole_pixels || painter->layoutDirection() != Qt::LeftToRight
                                ? nullptr
                                : laid_out(text, option.font);
    // Right-aligned drawing places a text by its advance and clips it to the
    // cell when its ink reaches out of it (a glyph that overhangs its
    // advance, a line taller than the row); such texts are drawn that way.
    if (laid && laid->text.size().width() <= laid->advance && laid->advance <= text_rect.width() &&
        texts_line_height_ <= text_rect.height()) {
        const QPen pen = painter->pen();
        const QFont font = painter->font();
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->drawStaticText(QPointF(text_rect.right() + 1 - laid->advance, text_rect.top()), laid->text);
        painter->setFont(font);
        painter->setPen(pen);
        return;
    }
    painter->save();
    QFont font = option.font;
    font.setStrikeOut(struck);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(text_rect, Qt::AlignRight | Qt::AlignTop, text);
    painter->restore();
}

QString result_column_sample(int column)
{
    static const char *const head[] = {"999999", "9999-99-99", "99:99:99",    "BBBBBBBBBBBB", "9999", "9999",
                                       "9999",   "BBBBBB",     "999999999.9", "9999999.9",    "999.9"};
    if (column >= 0 && column <= 10)
        return QString::fromLatin1(head[column]);
    if (column >= 11 && column <= 34) {
        static const char *const step[] = {"999999999.9", "9999999.9", "999.9"};
        return QString::fromLatin1(step[(column - 11) % 3]);
    }
    return QStringLiteral("999.9");
}

void set_result_column_widths(QTableView *view, const QStringList &titles)
{
    const QFontMetrics fm(view->font());
    for (int c = 0; c < VALIDCOL; ++c) {
        const int w =
            std::max(fm.horizontalAdvance(titles.value(c)), fm.horizontalAdvance(result_column_sample(c)));
        view->setColumnWidth(c, w + 20);
    }
    view->setColumnHidden(VALIDCOL, true);
}

void set_result_title_colours(QTableView *view, uint32_t cellcolor, uint32_t cellfontcolor)
{
    view->horizontalHeader()->setStyleSheet(
        // With a border of its own the style draws the colour flat, not as a
        // gradient derived from it.
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; padding-left: %3px; "
                       "border: none; border-right: 1px solid gray; border-bottom: 1px solid gray; }")
            .arg(from_tcolor(cellcolor).name(), from_tcolor(cellfontcolor).name())
            .arg(MARGIN));
}

result_header_view::result_header_view(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As a table's own headers: a click selects, a selected column shows.
    setSectionsClickable(true);
    setHighlightSections(true);
}

uint8_t result_header_view::look_of(int logicalIndex) const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection || !sectionsClickable() || !highlightSections())
        return plain;
    const bool horizontal = orientation() == Qt::Horizontal;
    const bool some = horizontal ? selection->columnIntersectsSelection(logicalIndex, rootIndex())
                                 : selection->rowIntersectsSelection(logicalIndex, rootIndex());
    const bool all = some && (horizontal ? selection->isColumnSelected(logicalIndex, rootIndex())
                                         : selection->isRowSelected(logicalIndex, rootIndex()));
    return uint8_t((some ? some_selected : plain) | (all ? all_selected : plain));
}

void result_header_view::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (logicalIndex >= 0) {
        if (size_t(logicalIndex) >= painted_.size())
            painted_.resize(size_t(logicalIndex) + 1, unknown);
        painted_[size_t(logicalIndex)] = look_of(logicalIndex);
    }
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

QRegion result_header_view::visualRegionForSelection(const QItemSelection &) const
{
    return {}; // selectionChanged decides what to repaint
}

void result_header_view::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QHeaderView::selectionChanged(selected, deselected);
    // A section's look also tells whether its neighbours are wholly selected,
    // so any change repaints the row of titles. Sections never painted (out
    // of view) take their look when they come into view.
    bool changed = false;
    painted_.resize(size_t(std::max(count(), 0)), unknown);
    for (int logical = 0; logical < int(painted_.size()); ++logical) {
        const uint8_t now = look_of(logical);
        changed = changed || (painted_[size_t(logical)] != unknown && painted_[size_t(logical)] != now);
        painted_[size_t(logical)] = now;
    }
    if (changed)
        viewport()->update();
}

result_scroll_bar::look result_scroll_bar::current_look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    look l;
    l.slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    l.at_minimum = value() == minimum();
    l.at_maximum = value() == maximum();
    l.enabled = isEnabled();
    return l;
}

QRegion result_scroll_bar::changed_area(const look &from, const look &to) const
{
    // The slider is drawn alike all along its length; when it only grows,
    // shrinks or moves along the bar, just the strips its two ends swept
    // differ, with the outline lines drawn beside each end. Anything else
    // (the arrows' states, the slider's breadth) repaints the whole bar.
    const QRect a = from.slider, b = to.slider;
    const bool vertical = orientation() == Qt::Vertical;
    const bool same_breadth = vertical ? a.left() == b.left() && a.width() == b.width()
                                       : a.top() == b.top() && a.height() == b.height();
    if (from.at_minimum != to.at_minimum || from.at_maximum != to.at_maximum || from.enabled != to.enabled ||
        a.isEmpty() || b.isEmpty() || !same_breadth)
        return rect();
    constexpr int beside = 3;
    QRegion area;
    auto sweep = [&](int p, int q) {
        if (p == q)
            return;
        const int low = std::min(p, q) - beside, length = std::abs(p - q) + 2 * beside + 1;
        area += vertical ? QRect(0, low, width(), length) : QRect(low, 0, length, height());
    };
    sweep(vertical ? a.top() : a.left(), vertical ? b.top() : b.left());
    sweep(vertical ? a.bottom() : a.right(), vertical ? b.bottom() : b.right());
    return area & rect();
}

void result_scroll_bar::sliderChange(SliderChange)
{
    // The table sets the range before it moves the value back to the bottom,
    // so the look is compared once both are done. Hover, press, resize and
    // style changes repaint through their own paths.
    if (check_queued_)
        return;
    check_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            check_queued_ = false;
            const look now = current_look();
            if (!shown_once_)
                update();
            else if (now != shown_)
                update(changed_area(shown_, now));
            // What is on screen once the repaint asked for here is done;
            // a later change repaints what differs from this.
            shown_ = now;
            shown_once_ = true;
        },
        Qt::QueuedConnection);
}

void result_scroll_bar::paintEvent(QPaintEvent *event)
{
    // A paint of the whole bar shows the look of now, whatever was asked.
    if (event->rect().contains(rect())) {
        shown_ = current_look();
        shown_once_ = true;
    }
    QScrollBar::paintEvent(event);
}

result_grid_view::result_grid_view(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new result_header_view(Qt::Horizontal, this));
    setVerticalScrollBar(new result_scroll_bar(Qt::Vertical, this));
    setHorizontalScrollBar(new result_scroll_bar(Qt::Horizontal, this));
}

void result_grid_view::setModel(QAbstractItemModel *m)
{
    QTableView::setModel(m);
    full_layout_ = true;
    if (m)
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { full_layout_ = true; });
}

void result_grid_view::reset()
{
    full_layout_ = true;
    QTableView::reset();
}

void result_grid_view::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (parent.isValid() || start != laid_out_rows_ || end < start)
        full_layout_ = true;
    else if (appended_from_ < 0)
        appended_from_ = start;
    QTableView::rowsInserted(parent, start, end);
}

void result_grid_view::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    full_layout_ = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

bool result_grid_view::extend_scroll_range(int added)
{
    // With the scroll bar already shown and rows of one height, rows added
    // below the others move its maximum by as many rows and change nothing
    // else. The full geometry update would also relayout the scroll area,
    // which raises both scroll bars in turn and so repaints them and the
    // frame under them on every result; the range signal would do the same.
    QScrollBar *bar = verticalScrollBar();
    if (verticalScrollMode() != ScrollPerItem || bar->maximum() <= 0 || added <= 0)
        return false;
    const QSignalBlocker quiet(bar);
    bar->setMaximum(bar->maximum() + added);
    return true;
}

void result_grid_view::doItemsLayout()
{
    const bool appended = !full_layout_ && appended_from_ >= 0;
    const int from = appended_from_;
    full_layout_ = false;
    appended_from_ = -1;
    laid_out_rows_ = model() ? model()->rowCount() : 0;
    if (!appended) {
        QTableView::doItemsLayout();
        return;
    }
    if (!extend_scroll_range(laid_out_rows_ - from))
        updateGeometries();
    // Below the last row there is nothing to draw, before or after: only the
    // new rows change. A big update there would cost a fill of the whole
    // empty area on every result.
    const int last = laid_out_rows_ - 1;
    const int top = std::max(0, rowViewportPosition(from));
    const int bottom = std::min(viewport()->height(), rowViewportPosition(last) + rowHeight(last));
    if (top < bottom)
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}
