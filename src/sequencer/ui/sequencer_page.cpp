/*
 * Builds and updates the sequencer page: the control group with its value labels and run buttons,
 * two picture views, the instruction text view and the results table. Later calls change only what
 * differs: setText, setBackground and setVisible skip unchanged values and show_step skips a view
 * equal to the last one. pic1_ and pic2_ keep the images shown, so draw_circle paints onto the
 * first picture and showPicture can tell the white bitmap by its cache key.
 */
#include "sequencer/ui/sequencer_page.h"

#include "app/access_level.h"
#include "app/access_rules.h"
#include "sequencer/seq_grid_model.h"
#include "sequencer/ui/resize_bitmap.h"
#include "sequencer/ui/rtf_view.h"
#include "sequencer/ui/step_image.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Unpacks a 0xRRGGBB value, ignoring the top byte; for example 0xFF8000 gives red 255, green 128,
// blue 0.
QColor rgbColour(uint32_t rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The grid's cell colours as the view paints them.
class SeqGridColours : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The source model keeps colours in its own colour_role as packed RGB; only the background
        // role is translated, every other role passes through unchanged.
        if (role == Qt::BackgroundRole)
            return rgbColour(QIdentityProxyModel::data(index, seq_grid_model::colour_role).toUInt());
        return QIdentityProxyModel::data(index, role);
    }
};

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Without auto-fill the label would not paint its Window colour, so neither the white box nor
    // the colours set later by setBackground would show.
    l->setAutoFillBackground(true);
    // A frame drawn on all four sides: a sunken panel's light right and
    // lower edges vanish against the white box, and a box at the group's
    // right side seemed to run into the group's border.
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(40);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

void setText(QLabel *l, const QString &text)
{
    // Comparing first spares a relayout and repaint when the same text comes again.
    if (l->text() != text)
        l->setText(text);
}

void setBackground(QLabel *l, uint32_t rgb)
{
    const QColor c = rgbColour(rgb);
    // An equal colour returns early, so the palette is not reassigned and the label not repainted.
    if (l->palette().color(QPalette::Window) == c)
        return;
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

// A picture on its label. The white one is the label's own white
// background, not a pixmap the size of the picture: the sequencer page is
// not on the first screen, and the pixmaps of two white pictures cost
// megabytes for nothing. A real picture covers the whole label.
void showPicture(QLabel *label, const QImage &picture)
{
    // Cache keys, not pixels, are compared: an image counts as white only while it shares its data
    // with the image white_step_bitmap() returns, and drawing on a copy detaches it and gives it a
    // new key.
    const bool white = picture.cacheKey() == white_step_bitmap().cacheKey();
    label->setAutoFillBackground(white);
    if (white)
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(picture));
}

void setVisible(QWidget *w, bool visible)
{
    // isVisibleTo the parent reads the widget's own shown or hidden setting even while the page is
    // off screen, so the comparison holds then too.
    if (w->isVisibleTo(w->parentWidget()) != visible)
        w->setVisible(visible);
}

QPushButton *button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A step names no picture when its name is empty; that is no error.
QImage readPicture(const QString &file)
{
    // isFile gives a null image for an empty name or a directory without trying to load; an
    // existing file that cannot be read also yields a null QImage.
    return QFileInfo(file).isFile() ? QImage(file) : QImage();
}

void clearRtf(QTextEdit *view, const QColor &background)
{
    view->clear();
    QPalette p = view->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, Qt::black);
    view->setPalette(p);
    // Font and colour are set after clear(), so text appended later, as in show_verdict, comes out
    // in black 30-point Arial.
    view->setCurrentFont(QFont(QStringLiteral("Arial"), 30));
    view->setTextColor(Qt::black);
}

} // namespace

SequencerPageWidgets::SequencerPageWidgets(QGroupBox *gb_seq1, QGroupBox *gb_seq2, QGroupBox *gb_seq3,
                                           QPushButton *ok, QPushButton *ng, QWidget *results_page,
                                           seq_grid_model *grid)
    : bt_seq_ok(ok), bt_seq_ng(ng)
{
    build_control(gb_seq1);

    img_seq1 = new QLabel(gb_seq2);
    img_seq1->setObjectName(QStringLiteral("img_seq1"));
    img_seq1->setScaledContents(true);
    // The Ignored size policy lets the layout size the label freely instead of following the
    // pixmap, while setScaledContents stretches the picture to fit.
    img_seq1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *l2 = new QVBoxLayout(gb_seq2);
    l2->addWidget(img_seq1);

    img_seq2 = new QLabel(gb_seq3);
    img_seq2->setObjectName(QStringLiteral("img_seq2"));
    img_seq2->setScaledContents(true);
    img_seq2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    rtf_seq2 = new QTextEdit(gb_seq3);
    rtf_seq2->setObjectName(QStringLiteral("rtf_seq2"));
    rtf_seq2->setReadOnly(true);
    auto *l3 = new QVBoxLayout(gb_seq3);
    l3->addWidget(img_seq2);
    l3->addWidget(rtf_seq2);
    img_seq2->hide();

    // Both pictures start white at the size the editor prepares.
    for (QLabel *l : {img_seq1, img_seq2}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
    }
    pic1_ = white_step_bitmap();
    pic2_ = pic1_;
    showPicture(img_seq1, pic1_);
    showPicture(img_seq2, pic2_);

    sg_seq_results = new QTableView(results_page);
    sg_seq_results->setObjectName(QStringLiteral("sg_seq_results"));
    // The proxy is parented to the view and deleted with it; grid is not owned here and has to
    // outlive the view.
    auto *colours = new SeqGridColours(sg_seq_results);
    colours->setSourceModel(grid);
    sg_seq_results->setModel(colours);
    sg_seq_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_seq_results->verticalHeader()->hide();
    auto *lr = new QVBoxLayout(results_page);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(sg_seq_results);
    // The newest workpiece stays in view.
    QObject::connect(grid, &QAbstractItemModel::rowsInserted, sg_seq_results,
                     [view = sg_seq_results] { view->scrollToBottom(); });
}

// Creates every value label, then places them in an eight-column grid above a button row; each
// widget's object name matches its member name.
void SequencerPageWidgets::build_control(QGroupBox *gb)
{
    xlb_seq_productname = valueLabel(gb, "xlb_seq_productname");
    xlb_seq_productno = valueLabel(gb, "xlb_seq_productno");
    xlb_seq_step = valueLabel(gb, "xlb_seq_step");
    xlb_seq_step_total = valueLabel(gb, "xlb_seq_step_total");
    xlb_seq_count = valueLabel(gb, "xlb_seq_count");
    xlb_seq_good = valueLabel(gb, "xlb_seq_good");
    xlb_seq_ng = valueLabel(gb, "xlb_seq_ng");
    xlb_seq_rated = valueLabel(gb, "xlb_seq_rated");
    xlb_seq_result = valueLabel(gb, "xlb_seq_result");
    xlb_seq_status = valueLabel(gb, "xlb_seq_status");
    xlb_seq_stepname = valueLabel(gb, "xlb_seq_stepname");
    Label28 = new QLabel(QStringLiteral("ID"), gb);
    Label28->setObjectName(QStringLiteral("Label28"));
    xlb_seq_id = valueLabel(gb, "xlb_seq_id");
    lb_scan1 = new QLabel(gb);
    lb_scan1->setObjectName(QStringLiteral("lb_scan1"));
    xlb_scan1 = valueLabel(gb, "xlb_scan1");
    lb_scan2 = new QLabel(gb);
    lb_scan2->setObjectName(QStringLiteral("lb_scan2"));
    xlb_scan2 = valueLabel(gb, "xlb_scan2");
    lb_seq_bit = valueLabel(gb, "lb_seq_bit");
    lb_seq_xl = valueLabel(gb, "lb_seq_xl");
    lb_seq_yl = valueLabel(gb, "lb_seq_yl");
    lb_seq_xr = valueLabel(gb, "lb_seq_xr");
    lb_seq_yr = valueLabel(gb, "lb_seq_yr");
    // The two extra identifier rows start hidden and appear only when show_labels gets
    // scan1_visible or scan2_visible.
    for (QWidget *w : {static_cast<QWidget *>(lb_scan1), static_cast<QWidget *>(xlb_scan1),
                       static_cast<QWidget *>(lb_scan2), static_cast<QWidget *>(xlb_scan2)})
        w->hide();
    for (QLabel *l : {lb_seq_bit, lb_seq_xl, lb_seq_yl, lb_seq_xr, lb_seq_yr})
        l->setText(QStringLiteral("-"));

    // The rows are paired up (eight columns: caption, value, caption,
    // value, ...), so that all of them stay readable in a quarter of the page
    // at the smallest window size, the two extra identifiers included.
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    auto caption = [gb](const QString &text) { return new QLabel(text, gb); };
    auto pair = [gb](QLabel *a, QLabel *b) {
        auto *box = new QHBoxLayout;
        box->setSpacing(3);
        box->addWidget(a);
        box->addWidget(b);
        return box;
    };
    // r advances at each row's last cell, giving eight rows, 0 to 7.
    int r = 0;
    grid->addWidget(caption(QObject::tr("Product:")), r, 0);
    grid->addWidget(xlb_seq_productname, r, 1, 1, 3);
    grid->addWidget(caption(QObject::tr("Product No.:")), r, 4);
    grid->addWidget(xlb_seq_productno, r++, 5, 1, 3);
    grid->addWidget(caption(QObject::tr("Step:")), r, 0);
    grid->addWidget(xlb_seq_step, r, 1);
    grid->addWidget(caption(QStringLiteral("/")), r, 2, Qt::AlignCenter);
    grid->addWidget(xlb_seq_step_total, r, 3);
    grid->addWidget(caption(QObject::tr("Step Name:")), r, 4);
    grid->addWidget(xlb_seq_stepname, r++, 5, 1, 3);
    grid->addWidget(Label28, r, 0);
    grid->addWidget(xlb_seq_id, r++, 1, 1, 7);
    grid->addWidget(lb_scan1, r, 0);
    grid->addWidget(xlb_scan1, r++, 1, 1, 7);
    grid->addWidget(lb_scan2, r, 0);
    grid->addWidget(xlb_scan2, r++, 1, 1, 7);
    grid->addWidget(caption(QObject::tr("Total")), r, 0);
    grid->addWidget(xlb_seq_count, r, 1);
    grid->addWidget(caption(QObject::tr("Good")), r, 2);
    grid->addWidget(xlb_seq_good, r, 3);
    grid->addWidget(caption(QObject::tr("N.G.")), r, 4);
    grid->addWidget(xlb_seq_ng, r, 5);
    grid->addWidget(caption(QObject::tr("Rated")), r, 6);
    grid->addWidget(xlb_seq_rated, r++, 7);
    grid->addWidget(caption(QObject::tr("Status")), r, 0);
    grid->addWidget(xlb_seq_status, r, 1, 1, 3);
    grid->addWidget(caption(QObject::tr("Screwdriver")), r, 4);
    grid->addWidget(xlb_seq_result, r++, 5, 1, 3);
    grid->addWidget(caption(QObject::tr("Bit")), r, 0);
    grid->addWidget(lb_seq_bit, r, 1);
    grid->addWidget(caption(QObject::tr("Left X / Y")), r, 2);
    // The left X and Y labels share columns 3 and 4 through a small horizontal layout; the right
    // pair takes columns 6 and 7.
    grid->addLayout(pair(lb_seq_xl, lb_seq_yl), r, 3, 1, 2);
    grid->addWidget(caption(QObject::tr("Right X / Y")), r, 5);
    grid->addLayout(pair(lb_seq_xr, lb_seq_yr), r++, 6, 1, 2);
    // Only value columns stretch, so captions keep their natural width and spare width goes to the
    // values.
    for (int c : {1, 3, 5, 7})
        grid->setColumnStretch(c, 1);

    btnSeqPlay = button(QStringLiteral("Play"), gb, "btnSeqPlay");
    btnSeqPlay->setToolTip(QObject::tr("Start Sequence"));
    BtnSeqStop = button(QStringLiteral("Stop"), gb, "BtnSeqStop");
    BtnSeqStop->setToolTip(QObject::tr("Stop Sequence"));
    btnSeqLoad = button(QStringLiteral("Load"), gb, "btnSeqLoad");
    btnSeqLoad->setToolTip(QObject::tr("Load Sequence"));
    BtnSeqEdit = button(QStringLiteral("Edit"), gb, "BtnSeqEdit");
    BtnSeqEdit->setToolTip(QObject::tr("Edit Sequence"));
    BtnSeqStop->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnSeqPlay, BtnSeqStop, btnSeqLoad, BtnSeqEdit})
        buttons->addWidget(b);
    buttons->addStretch();
    bt_seq_ok->setMinimumSize(100, 40);
    bt_seq_ng->setMinimumSize(100, 40);
    buttons->addWidget(bt_seq_ok);
    buttons->addWidget(bt_seq_ng);

    auto *lay = new QVBoxLayout(gb);
    lay->setContentsMargins(6, 3, 6, 6);
    lay->setSpacing(3);
    lay->addLayout(grid);
    // The stretch keeps the grid at the top and the buttons at the bottom when the group is taller
    // than needed.
    lay->addStretch();
    lay->addLayout(buttons);
}

void SequencerPageWidgets::show_labels(const seq_page_labels &l)
{
    // The helpers make unchanged fields cost nothing, so the whole label set can be passed on
    // every call.
    setText(xlb_seq_rated, l.rated);
    setText(xlb_seq_count, l.count);
    setText(xlb_seq_good, l.good);
    setText(xlb_seq_ng, l.ng);
    setText(xlb_seq_productname, l.productname);
    setText(xlb_seq_productno, l.productno);
    setText(xlb_seq_status, l.status);
    setBackground(xlb_seq_status, l.status_colour);
    setText(xlb_seq_step, l.step);
    setText(xlb_seq_step_total, l.step_total);
    setText(xlb_seq_stepname, l.stepname);
    setText(Label28, l.id_name1);
    setText(xlb_seq_id, l.id1);
    setText(lb_scan1, l.id_name2);
    setText(xlb_scan1, l.id2);
    setText(lb_scan2, l.id_name3);
    setText(xlb_scan2, l.id3);
    setVisible(lb_scan1, l.scan1_visible);
    setVisible(xlb_scan1, l.scan1_visible);
    setVisible(lb_scan2, l.scan2_visible);
    setVisible(xlb_scan2, l.scan2_visible);
    setText(lb_seq_bit, l.bit);
    setText(lb_seq_xl, l.xl);
    setText(lb_seq_yl, l.yl);
    setText(lb_seq_xr, l.xr);
    setText(lb_seq_yr, l.yr);
    setBackground(lb_seq_xl, l.left_colour);
    setBackground(lb_seq_yl, l.left_colour);
    setBackground(lb_seq_xr, l.right_colour);
    setBackground(lb_seq_yr, l.right_colour);
}

void SequencerPageWidgets::mirror_result_label(bool mirror)
{
    // With mirror set and rlabel1 present, the screwdriver result copies rlabel1's text and
    // colours; otherwise it is emptied and shown black on white. The palette is replaced only when
    // a colour differs.
    QString text;
    QColor back = Qt::white, fore = Qt::black;
    if (mirror && rlabel1) {
        text = rlabel1->text();
        back = rlabel1->palette().color(QPalette::Window);
        fore = rlabel1->palette().color(QPalette::WindowText);
    }
    setText(xlb_seq_result, text);
    const QPalette now = xlb_seq_result->palette();
    if (now.color(QPalette::Window) != back || now.color(QPalette::WindowText) != fore) {
        QPalette p = now;
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, fore);
        xlb_seq_result->setPalette(p);
    }
}

void SequencerPageWidgets::set_buttons_running(bool running)
{
    running_ = running;
    btnSeqPlay->setEnabled(!running);
    btnSeqLoad->setEnabled(!running);
    // Edit is allowed when access or enable_param_password is unset; only with both set does
    // sequence_editor_allowed decide. During a run Edit stays disabled either way.
    const bool allowed = !access || !enable_param_password ||
                         sequence_editor_allowed(access->supervisor(), *enable_param_password);
    BtnSeqEdit->setEnabled(!running && allowed);
    BtnSeqStop->setEnabled(running);
}

void SequencerPageWidgets::set_ok_ng_visible(bool visible)
{
    bt_seq_ok->setVisible(visible);
    bt_seq_ng->setVisible(visible);
}

bool SequencerPageWidgets::ok_ng_visible() const
{
    // Reads the button's own visibility setting rather than isVisible(), so the answer holds while
    // the page is off screen; OK stands for both, as set_ok_ng_visible sets them together.
    return bt_seq_ok->isVisibleTo(bt_seq_ok->parentWidget());
}

void SequencerPageWidgets::load_picture1(const QString &file)
{
    // A missing or unreadable picture shows white; the run goes on.
    QImage img = readPicture(file);
    // Fitted to the view when it is on screen, else at the designed size; the
    // view stretches it on later resizes.
    const bool shown = img_seq1->isVisible() && img_seq1->width() > 0 && img_seq1->height() > 0;
    // For example a view shown at 900 by 400 asks ResizeBitmap for 900 by 400; a hidden view, or
    // one of zero size, asks for 1200 by 488.
    ResizeBitmap(img, shown ? img_seq1->width() : 1200, shown ? img_seq1->height() : 488);
    pic1_ = img;
    showPicture(img_seq1, pic1_);
}

void SequencerPageWidgets::show_picture2(bool picture)
{
    // The second picture and the text view share the third group; one of them is visible, never
    // both.
    img_seq2->setVisible(picture);
    rtf_seq2->setVisible(!picture);
}

void SequencerPageWidgets::show_first_picture(const QString &picture1)
{
    // Prepares a new run: first picture loaded, text cleared to white and shown, and view_shown_
    // cleared so the next show_step draws in full even if its view equals the last one.
    load_picture1(picture1);
    clearRtf(rtf_seq2, Qt::white);
    show_picture2(false);
    view_shown_ = false;
}

void SequencerPageWidgets::show_step(const seq_step_view &v)
{
    // A step of no known kind is shown again on every call; nothing changed.
    if (view_shown_ && v == last_view_)
        return;
    // The circle is drawn after any reload, so it lands on the fresh picture; without a reload it
    // is painted onto pic1_ as it stands, over any earlier circle.
    if (v.load_picture1)
        load_picture1(v.picture1);
    if (v.circle.on)
        draw_circle(v.circle, v.circle_colour);
    if (v.use_picture2) {
        QImage img = readPicture(v.picture2);
        // A second picture that cannot be read falls back to the white bitmap, which showPicture
        // shows as the label's white background.
        pic2_ = img.isNull() ? white_step_bitmap() : img;
        showPicture(img_seq2, pic2_);
    } else {
        load_rtf_view(rtf_seq2, v.rtf);
    }
    show_picture2(v.use_picture2);
    // draw_circle, show_first_picture and show_verdict clear view_shown_, so the next show_step
    // redraws even an equal view.
    last_view_ = v;
    view_shown_ = true;
}

void SequencerPageWidgets::draw_circle(const seq_circle &c, uint32_t colour)
{
    const seq_circle_box b = seq_circle_geometry(c, pic1_.width(), pic1_.height());
    // QPainter cannot paint on every image format, so the picture becomes RGB32 first; this also
    // parts it from the white bitmap, so it is no longer shown as white.
    if (pic1_.format() != QImage::Format_RGB32)
        pic1_ = pic1_.convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&pic1_);
        p.setBrush(Qt::NoBrush);
        // qMax keeps the pen at least one pixel wide when the geometry gives zero or less.
        p.setPen(QPen(rgbColour(colour), qMax(1, b.pen)));
        p.drawEllipse(QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top));
    }
    showPicture(img_seq1, pic1_);
    view_shown_ = false;
}

void SequencerPageWidgets::show_verdict(const QString &text, uint32_t colour)
{
    // Fills the text view with the colour and puts the text below two blank lines; selectAll with
    // setAlignment centres every paragraph, and the selection is then dropped so nothing stays
    // highlighted.
    const QColor c = rgbColour(colour);
    clearRtf(rtf_seq2, c);
    rtf_seq2->append(QString());
    rtf_seq2->append(QString());
    rtf_seq2->append(text);
    rtf_seq2->selectAll();
    rtf_seq2->setAlignment(Qt::AlignCenter);
    QTextCursor cur = rtf_seq2->textCursor();
    cur.clearSelection();
    rtf_seq2->setTextCursor(cur);
    show_picture2(false);
    view_shown_ = false;
}
