// The step pages: one factory builds the template's controls and every
// step page's copies; the shared controls move onto the page shown and
// show and store that step's values; the step type decides what is seen.
#include "sequencer/ui/unit_seq_edit.h"

#include "sequencer/seq_edit_host.h"
#include "sequencer/seq_edit_lists.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/rich_text_bar.h"
#include "sequencer/ui/step_image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Where a step page's own controls sit: pictures and the second view on
// the left, the settings on the right.
const QRect kImage1(8, 8, 600, 244);
const QRect kKeepPicture(8, 258, 200, 22);
const QRect kShowCircle(214, 258, 130, 22);
const QRect kLoadPic1(488, 256, 120, 26);
const QRect kUsePicture2(8, 288, 220, 22);
const QRect kLoadRtf(360, 286, 120, 26);
const QRect kLoadPic2(488, 286, 120, 26);
const QRect kBar(8, 316, 600, 26);
const QRect kImage2(8, 344, 600, 242);
const QRect kCheckBit(870, 158, 120, 22);
const QRect kVacuum(624, 308, 130, 22);
const QRect kAutostart(760, 308, 130, 22);
const QRect kCheckPos(870, 338, 120, 22);
const QRect kLearnL(624, 486, 175, 28);
const QRect kLearnR(805, 486, 175, 28);
// The tab's minimum size is the panel plus 2, because the panel sits at (1, 1).
const QSize kPanel(1000, 592);

// The settings column: labels start at x 624 and fields at x 740, giving each label a width of 740
// - 624 - 4 = 112.
constexpr int kLabelX = 624, kFieldX = 740, kFieldW = 240, kRowH = 24;
// Rows start at y 8 and are 30 px apart. For example, row 11 gives 8 + 330 = 338.
int rowY(int row)
{
    return 8 + row * 30;
}

// Makes a control of the template, or its copy for one step: named after
// the template plus the suffix, at the template's place, with its caption.
template <typename W>
W *make(QWidget *panel, const char *name, const QString &suffix, const QRect &at, W *templ)
{
    // The template itself is made with templ null at the given rectangle. A copy takes the
    // template's geometry as it is at build time.
    auto *w = new W(panel);
    w->setObjectName(QString::fromLatin1(name) + suffix);
    w->setGeometry(templ ? templ->geometry() : at);
    return w;
}

template <typename B>
B *makeButton(QWidget *panel, const char *name, const QString &suffix, const QRect &at, B *templ,
              const QString &caption)
{
    B *b = make<B>(panel, name, suffix, at, templ);
    // A copy takes its caption from the template, so only the template's caption is given by the
    // tr() strings.
    b->setText(templ ? templ->text() : caption);
    return b;
}

// Called once for the template on Panel1 with an empty suffix and a null t, then once per step
// page with the template. Image2 and xre_pic2 share one rectangle.
StepPageControls buildStepControls(QWidget *panel, const QString &suffix, const StepPageControls *t)
{
    StepPageControls c;
    c.Image1 = make<StepImage>(panel, "Image1", suffix, kImage1, t ? t->Image1 : nullptr);
    c.xcb_keep_picture =
        makeButton<QCheckBox>(panel, "xcb_keep_picture", suffix, kKeepPicture,
                              t ? t->xcb_keep_picture : nullptr, QObject::tr("Keep Picture from last step"));
    c.xcb_show_circle = makeButton<QCheckBox>(panel, "xcb_show_circle", suffix, kShowCircle,
                                              t ? t->xcb_show_circle : nullptr, QObject::tr("Show Circle"));
    c.xbt_load_pic1 = makeButton<QPushButton>(panel, "xbt_load_pic1", suffix, kLoadPic1,
                                              t ? t->xbt_load_pic1 : nullptr, QObject::tr("Load Picture"));
    c.xcb_usepicture2 =
        makeButton<QCheckBox>(panel, "xcb_usepicture2", suffix, kUsePicture2,
                              t ? t->xcb_usepicture2 : nullptr, QObject::tr("Use Picture instead of text"));
    c.xbt_load_rtf = makeButton<QPushButton>(panel, "xbt_load_rtf", suffix, kLoadRtf,
                                             t ? t->xbt_load_rtf : nullptr, QObject::tr("Load RTF"));
    c.xbt_load_pic2 = makeButton<QPushButton>(panel, "xbt_load_pic2", suffix, kLoadPic2,
                                              t ? t->xbt_load_pic2 : nullptr, QObject::tr("Load Picture"));
    c.Image2 = make<StepImage>(panel, "Image2", suffix, kImage2, t ? t->Image2 : nullptr);
    c.xre_pic2 = make<QTextEdit>(panel, "xre_pic2", suffix, kImage2, t ? t->xre_pic2 : nullptr);
    c.xre_pic2->setAcceptRichText(true);
    // The default font is set on every copy rather than taken from the template.
    c.xre_pic2->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    c.xrb_pic2 = make<RichTextBar>(panel, "xrb_pic2", suffix, kBar, t ? t->xrb_pic2 : nullptr);
    // Each bar edits the text editor built on its own panel.
    c.xrb_pic2->setEditor(c.xre_pic2);
    c.xcb_checkbit = makeButton<QCheckBox>(panel, "xcb_checkbit", suffix, kCheckBit,
                                           t ? t->xcb_checkbit : nullptr, QObject::tr("Check Bit"));
    c.xcb_vacuum = makeButton<QCheckBox>(panel, "xcb_vacuum", suffix, kVacuum, t ? t->xcb_vacuum : nullptr,
                                         QObject::tr("Vacuum"));
    c.xcb_autostart = makeButton<QCheckBox>(panel, "xcb_autostart", suffix, kAutostart,
                                            t ? t->xcb_autostart : nullptr, QObject::tr("Autostart"));
    c.xcb_CheckPos = makeButton<QCheckBox>(panel, "xcb_CheckPos", suffix, kCheckPos,
                                           t ? t->xcb_CheckPos : nullptr, QObject::tr("Check Position"));
    c.xbt_learn_l = makeButton<QPushButton>(panel, "xbt_learn_l", suffix, kLearnL,
                                            t ? t->xbt_learn_l : nullptr, QObject::tr("Learn Position"));
    c.xbt_learn_r = makeButton<QPushButton>(panel, "xbt_learn_r", suffix, kLearnR,
                                            t ? t->xbt_learn_r : nullptr, QObject::tr("Learn Position"));
    return c;
}

// A shared control with its label in the settings column.
template <typename W>
W *settingRow(QWidget *panel, int row, const char *name, QLabel *&label, const char *labelName,
              const QString &caption, int width = kFieldW)
{
    // The label is placed 3 px lower and is 4 px shorter than its field. For example, in row 2 the
    // field sits at y 68 and the label at y 71, 112 by 20. The label is returned through the
    // reference.
    label = new QLabel(caption, panel);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setGeometry(kLabelX, rowY(row) + 3, kFieldX - kLabelX - 4, kRowH - 4);
    auto *w = new W(panel);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(kFieldX, rowY(row), width, kRowH);
    return w;
}

QGroupBox *armGroup(QWidget *panel, const char *name, const QString &caption, int x, QLineEdit *&ex,
                    const char *xName, QLineEdit *&ey, const char *yName)
{
    // The group sits at y 370 in the settings column and is 175 by 110. Its X row is at y 28 and
    // its Y row at y 62.
    auto *g = new QGroupBox(caption, panel);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(x, 370, 175, 110);
    int y = 28;
    // Each edit is stored through the caller's pointer reference, so the form's edit fields
    // receive the new controls.
    for (auto [edit, editName, axis] : {std::tuple{&ex, xName, "X:"}, std::tuple{&ey, yName, "Y:"}}) {
        auto *l = new QLabel(QString::fromLatin1(axis), g);
        l->setGeometry(10, y + 3, 24, 20);
        *edit = new QLineEdit(g);
        (*edit)->setObjectName(QString::fromLatin1(editName));
        (*edit)->setGeometry(35, y, 120, kRowH);
        (*edit)->setEnabled(false); // filled only by learning
        y += 34;
    }
    return g;
}

void setIndex(QComboBox *box, int index)
{
    const QSignalBlocker block(box);
    // An index outside the list clears the selection; with signals blocked, no store handler
    // writes it back.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

// The template tab is added at index 1 and hidden. Step n is then expected at tab n + 1, which is
// what shown_step computes and what build_step_page relies on when it reads tabText(1). The shared
// controls start on the template's panel.
void Tform_seq_edit::build_template_page()
{
    ts_step1 = new QWidget;
    ts_step1->setObjectName(QStringLiteral("ts_step1"));
    pc_sequencer->addTab(ts_step1, tr("Step"));
    pc_sequencer->setTabVisible(1, false);
    Panel1 = new QWidget(ts_step1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(QRect(QPoint(1, 1), kPanel));
    ts_step1->setMinimumSize(kPanel + QSize(2, 2));
    templ = buildStepControls(Panel1, QString(), nullptr);
    build_shared_controls(Panel1);
}

// One set of controls serves every step page. Each handler writes into
// sequencer.step[shown_step()] and does nothing when shown_step gives 0.
void Tform_seq_edit::build_shared_controls(QWidget *panel)
{
    xcb_step_type =
        settingRow<QComboBox>(panel, 0, "xcb_step_type", xlb_step_type, "xlb_step_type", tr("Step Type:"));
    xcb_step_type->addItems(step_type_items());
    xed_step_name =
        settingRow<QLineEdit>(panel, 1, "xed_step_name", xlb_step_name, "xlb_step_name", tr("Step Name:"));
    xcb_pgm = settingRow<QComboBox>(panel, 2, "xcb_pgm", xlb_pgm, "xlb_pgm", tr("Program:"));
    xcb_rep_pgm =
        settingRow<QComboBox>(panel, 3, "xcb_rep_pgm", xlb_rep_pgm, "xlb_rep_pgm", tr("Repair Program:"));
    xcb_rep_count = settingRow<QComboBox>(panel, 4, "xcb_rep_count", xlb_rep_count, "xlb_rep_count",
                                          tr("Repair Program:"), 80);
    xcb_bit = settingRow<QComboBox>(panel, 5, "xcb_bit", xlb_bit, "xlb_bit", tr("Bit:"), 120);
    xcb_bit->addItems(bit_items());
    xcb_input = settingRow<QComboBox>(panel, 6, "xcb_input", xlb_input, "xlb_input", tr("Input:"), 120);
    xcb_input->addItems(input_items());
    xcb_scan_id =
        settingRow<QComboBox>(panel, 7, "xcb_scan_id", xlb_scan_id, "xlb_scan_id", tr("Input:"), 120);
    xcb_scan_id->addItems(scan_id_items());
    xcb_color = settingRow<ColourPicker>(panel, 8, "xcb_color", xlb_color, "xlb_color", tr("Color:"), 160);
    xcb_size = settingRow<QComboBox>(panel, 9, "xcb_size", xlb_size, "xlb_size", tr("Size:"), 80);
    xcb_tol = settingRow<QComboBox>(panel, 11, "xcb_tol", xlb_tol, "xlb_tol", tr("Tolerance:"), 80);
    gb_leftarm = armGroup(panel, "gb_leftarm", tr("Left Arm"), 624, xed_xl, "xed_xl", xed_yl, "xed_yl");
    gb_rightarm = armGroup(panel, "gb_rightarm", tr("Right Arm"), 805, xed_xr, "xed_xr", xed_yr, "xed_yr");

    connect(xcb_step_type, &QComboBox::activated, this, &Tform_seq_edit::xcb_step_typeChange);
    connect(xcb_color, &ColourPicker::colourChosen, this, &Tform_seq_edit::xcb_colorChange);
    connect(xcb_size, &QComboBox::activated, this, &Tform_seq_edit::xcb_sizeChange);
    // Handlers that only store a value into the step shown.
    auto store = [this](QComboBox *box, int seq_step_type::*field) {
        connect(box, &QComboBox::activated, this, [this, field](int index) {
            if (const int n = shown_step())
                sequencer.step[n].*field = index;
        });
    };
    store(xcb_pgm, &seq_step_type::pgm);
    store(xcb_rep_pgm, &seq_step_type::RepairPgm);
    store(xcb_rep_count, &seq_step_type::RepairNo);
    store(xcb_bit, &seq_step_type::bit);
    store(xcb_tol, &seq_step_type::pos_tol);
    store(xcb_input, &seq_step_type::input);
    store(xcb_scan_id, &seq_step_type::scan_id);
    // textEdited fires only on user edits, not on setText from show_step_values.
    connect(xed_step_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const int n = shown_step())
            sequencer.step[n].step_name = text;
    });
}

void Tform_seq_edit::fill_run_time_lists()
{
    // Signals are blocked so that clearing and refilling emits nothing to connected handlers.
    const auto refill = [](QComboBox *box, const QStringList &items) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(items);
    };
    refill(xcb_tol, tolerance_items());
    // The tolerance list is set to its first entry.
    xcb_tol->setCurrentIndex(0);
    refill(xcb_check_log_time, check_log_time_items());
    const QStringList programs =
        program_items(m_host->num_of_programs(), [this](int k) { return m_host->program_name(k); });
    refill(xcb_pgm, programs);
    refill(xcb_rep_pgm, programs);
    refill(xcb_rep_count, number_items(0, 10));
    refill(xcb_size, circle_size_items());
}

// Builds step n's tab, hidden, and names it after the template tab's text plus the number. The
// page's controls are copied from the template and kept in the per-step arrays.
void Tform_seq_edit::build_step_page(int n)
{
    const QString suffix = QStringLiteral("_") + QString::number(n);
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("ts_step") + suffix);
    ts_step[n] = tab;
    const int index = pc_sequencer->addTab(tab, pc_sequencer->tabText(1) + u' ' + QString::number(n));
    pc_sequencer->setTabVisible(index, false);

    auto *pan = new QWidget(tab);
    pan->setObjectName(QStringLiteral("ts_pan") + suffix);
    pan->setGeometry(QRect(QPoint(1, 1), kPanel));
    pan->setAutoFillBackground(true);
    pan->setBackgroundRole(QPalette::Button);
    ts_pan[n] = pan;

    const StepPageControls c = buildStepControls(pan, suffix, &templ);
    ts_pic1[n] = c.Image1;
    ts_pic2[n] = c.Image2;
    ts_rtf[n] = c.xre_pic2;
    ts_rtb[n] = c.xrb_pic2;
    bt_load_pic1[n] = c.xbt_load_pic1;
    bt_load_pic2[n] = c.xbt_load_pic2;
    bt_load_rtf[n] = c.xbt_load_rtf;
    bt_learn_l[n] = c.xbt_learn_l;
    bt_learn_r[n] = c.xbt_learn_r;
    cb_keep_picture[n] = c.xcb_keep_picture;
    cb_show_circle[n] = c.xcb_show_circle;
    cb_usepicture2[n] = c.xcb_usepicture2;
    cb_checkbit[n] = c.xcb_checkbit;
    cb_vacuum[n] = c.xcb_vacuum;
    cb_autostart[n] = c.xcb_autostart;
    cb_checkpos[n] = c.xcb_CheckPos;
    // The backup starts white, matching a new step.
    ts_pic1_backup[n] = white_step_bitmap();
    connect_step_page(n);
    // Run once after the handlers are connected, so the page starts in its second-view state.
    xcb_usepicture2Click(n);
}

void Tform_seq_edit::connect_step_page(int n)
{
    // Each lambda captures n, so one handler serves every page. The learn buttons take no step and
    // work on the step shown.
    connect(ts_pic1[n], &StepImage::pressed, this, [this, n](QPoint at) { Image1MouseDown(n, at); });
    connect(bt_learn_l[n], &QPushButton::clicked, this, &Tform_seq_edit::xbt_learn_lClick);
    connect(bt_learn_r[n], &QPushButton::clicked, this, &Tform_seq_edit::xbt_learn_rClick);
    connect(cb_keep_picture[n], &QCheckBox::clicked, this, [this, n] { xcb_keep_pictureClick(n); });
    connect(cb_show_circle[n], &QCheckBox::clicked, this, [this, n] { xcb_show_circleClick(n); });
    connect(cb_usepicture2[n], &QCheckBox::clicked, this, [this, n] { xcb_usepicture2Click(n); });
    connect(bt_load_pic1[n], &QPushButton::clicked, this, [this, n] { xbt_load_pic1Click(n, 1); });
    connect(bt_load_pic2[n], &QPushButton::clicked, this, [this, n] { xbt_load_pic1Click(n, 2); });
    connect(bt_load_rtf[n], &QPushButton::clicked, this, [this, n] { xbt_load_rtfClick(n); });
}

void Tform_seq_edit::free_step_pages()
{
    // m_built is cleared first, so shown_step gives 0 while the pages are being removed.
    if (!m_built)
        return;
    m_built = false;
    pc_sequencer->hide();
    // The shared controls sit on a step panel and would be deleted with its tab, so they are moved
    // back to the template panel first.
    move_shared_controls(Panel1);
    {
        // Removing the pages must not show each step on the way.
        const QSignalBlocker block(pc_sequencer);
        for (int n = sequencer_joints; n >= 1; --n) {
            delete ts_step[n]; // its panel and every copy on it go with it
            ts_step[n] = nullptr;
            ts_pan[n] = nullptr;
            ts_pic1[n] = ts_pic2[n] = nullptr;
            ts_rtf[n] = nullptr;
            ts_rtb[n] = nullptr;
            bt_load_pic1[n] = bt_load_pic2[n] = bt_load_rtf[n] = bt_learn_l[n] = bt_learn_r[n] = nullptr;
            cb_keep_picture[n] = cb_show_circle[n] = cb_usepicture2[n] = cb_checkbit[n] = cb_vacuum[n] =
                cb_autostart[n] = cb_checkpos[n] = nullptr;
            ts_pic1_backup[n] = QImage();
        }
    }
    pc_sequencer->show();
}

int Tform_seq_edit::shown_step() const
{
    // Tab 0 and the template tab give 0, as does any index past the last joint. For example, tab 4
    // gives step 3.
    const int n = pc_sequencer->currentIndex() - 1;
    return m_built && n >= 1 && n <= sequencer_joints ? n : 0;
}

// Reparents every shared control onto the given panel, skipping any already there.
void Tform_seq_edit::move_shared_controls(QWidget *panel)
{
    QWidget *const shared[] = {xcb_step_type, xcb_pgm,     xcb_rep_pgm,   xcb_rep_count, xcb_bit,
                               xcb_tol,       xcb_size,    xcb_input,     xcb_scan_id,   xcb_color,
                               xed_step_name, gb_leftarm,  gb_rightarm,   xlb_step_type, xlb_step_name,
                               xlb_pgm,       xlb_rep_pgm, xlb_rep_count, xlb_bit,       xlb_tol,
                               xlb_color,     xlb_size,    xlb_input,     xlb_scan_id};
    for (QWidget *w : shared) {
        if (w->parentWidget() == panel)
            continue;
        // setParent hides a widget, so its own hidden state is saved and restored. isHidden is
        // used, not isVisible, because isVisible is false whenever the page is not on screen.
        const bool visible = !w->isHidden();
        w->setParent(panel);
        w->setVisible(visible);
    }
}

void Tform_seq_edit::pc_sequencerChange()
{
    const int n = shown_step();
    if (n == 0) {
        BtInsertStep->setEnabled(false);
        BtDeleteStep->setEnabled(false);
        return;
    }
    // The shared controls are moved onto the step's panel before its values are shown.
    move_shared_controls(ts_pan[n]);
    show_step_values(n);
    BtInsertStep->setEnabled(true);
    BtDeleteStep->setEnabled(true);
}

// Uses setIndex, which blocks signals, so showing values does not store them back.
void Tform_seq_edit::show_step_values(int n)
{
    const seq_step_type &st = sequencer.step[n];
    setIndex(xcb_step_type, st.step_type);
    setIndex(xcb_pgm, st.pgm);
    setIndex(xcb_input, st.input);
    setIndex(xcb_scan_id, st.scan_id);
    setIndex(xcb_rep_pgm, st.RepairPgm);
    setIndex(xcb_rep_count, st.RepairNo);
    setIndex(xcb_bit, st.bit);
    setIndex(xcb_tol, st.pos_tol);
    xcb_color->setSelected(st.circle_color);
    setIndex(xcb_size, circle_size_index(st.circlesize));
    // Visibility is set before the circle handler runs for the step.
    set_step_visibility(n, st.step_type);
    xcb_show_circleClick(n);
    xed_step_name->setText(st.step_name);
    xed_xl->setText(position_text(st.pos_xl));
    xed_yl->setText(position_text(st.pos_yl));
    xed_xr->setText(position_text(st.pos_xr));
    xed_yr->setText(position_text(st.pos_yr));
}

void Tform_seq_edit::xcb_step_typeChange()
{
    const int n = shown_step();
    if (n == 0)
        return;
    // The step type is stored as the list's raw index.
    sequencer.step[n].step_type = xcb_step_type->currentIndex();
    set_step_visibility(n, sequencer.step[n].step_type);
}

// Type 0 shows the program and repair rows and autostart. Types 0 and 2 show the bit, tolerance,
// arm groups, learn buttons, position and vacuum boxes. Type 3 shows the input row and type 4 the
// scan id row. For example, type 1 hides all of them. The page-own controls changed are those of
// page n only.
void Tform_seq_edit::set_step_visibility(int n, int step_type)
{
    const bool tightening = step_type == 0;
    const bool arm = step_type == 0 || step_type == 2; // tightening or pick-up
    for (QWidget *w : {static_cast<QWidget *>(xcb_pgm), static_cast<QWidget *>(xlb_pgm),
                       static_cast<QWidget *>(xcb_rep_pgm), static_cast<QWidget *>(xlb_rep_pgm),
                       static_cast<QWidget *>(xcb_rep_count), static_cast<QWidget *>(xlb_rep_count),
                       static_cast<QWidget *>(cb_autostart[n])})
        w->setVisible(tightening);
    for (QWidget *w : {static_cast<QWidget *>(xcb_bit), static_cast<QWidget *>(xlb_bit),
                       static_cast<QWidget *>(cb_checkbit[n]), static_cast<QWidget *>(xcb_tol),
                       static_cast<QWidget *>(xlb_tol), static_cast<QWidget *>(gb_leftarm),
                       static_cast<QWidget *>(gb_rightarm), static_cast<QWidget *>(cb_checkpos[n]),
                       static_cast<QWidget *>(bt_learn_l[n]), static_cast<QWidget *>(bt_learn_r[n]),
                       static_cast<QWidget *>(cb_vacuum[n])})
        w->setVisible(arm);
    xcb_input->setVisible(step_type == 3);
    xlb_input->setVisible(step_type == 3);
    xcb_scan_id->setVisible(step_type == 4);
    xlb_scan_id->setVisible(step_type == 4);
}

void Tform_seq_edit::xcb_stepsChange()
{
    update_tab_visibility();
}

// Step n's tab is n + 1. For example, 4 steps show tabs 2 to 5. A tab is changed only when its
// visibility differs.
void Tform_seq_edit::update_tab_visibility()
{
    if (!m_built)
        return;
    const int steps = steps_from_index(xcb_steps->currentIndex());
    for (int n = 1; n <= sequencer_joints; ++n) {
        const bool visible = n <= steps;
        if (pc_sequencer->isTabVisible(n + 1) != visible)
            pc_sequencer->setTabVisible(n + 1, visible);
    }
}

void Tform_seq_edit::xcb_scansChange()
{
    // The list index is used directly as the scan count. For example, index 2 shows rows 1 and 2.
    const int scans = xcb_scans->currentIndex();
    for (int i = 1; i <= seq_type::max_scans; ++i) {
        const bool visible = i <= scans;
        for (QWidget *w : {static_cast<QWidget *>(xlb_scan[i]), static_cast<QWidget *>(xed_scan[i]),
                           static_cast<QWidget *>(xcb_scan[i]), static_cast<QWidget *>(xcb_qr[i])})
            w->setVisible(visible);
    }
}

void Tform_seq_edit::xcb_colorChange()
{
    if (const int n = shown_step()) {
        // The circle is redrawn after storing so that the step shows the new colour.
        sequencer.step[n].circle_color = xcb_color->selected();
        xcb_show_circleClick(n);
    }
}

void Tform_seq_edit::xcb_sizeChange()
{
    if (const int n = shown_step()) {
        // The size is stored as a value converted from the list index, then the circle is redrawn.
        sequencer.step[n].circlesize = circle_size_from_index(xcb_size->currentIndex());
        xcb_show_circleClick(n);
    }
}

void Tform_seq_edit::cb_individual_colorsClick()
{
    // Per-step colours enable the shared picker and disable the global one, and the reverse when
    // unchecked. The copy is updated at once.
    const bool individual = cb_individual_colors->isChecked();
    xcb_color->setEnabled(individual);
    xlb_color->setEnabled(individual);
    cb_circle_color->setEnabled(!individual);
    Label5->setEnabled(!individual);
    sequencer.individual_color = individual;
}

// ---- Learning arm positions ---------------------------------------------------------

void Tform_seq_edit::learn_into(QLineEdit *x_edit, QLineEdit *y_edit)
{
    // The host's arm position is written into the chosen pair of edits. All four edits are then
    // parsed into the step shown.
    x_edit->setText(position_text(m_host->arm_x()));
    y_edit->setText(position_text(m_host->arm_y()));
    store_positions();
}

void Tform_seq_edit::store_positions()
{
    // The edits are disabled, so only learning changes them.
    const int n = shown_step();
    if (n == 0)
        return;
    seq_step_type &st = sequencer.step[n];
    st.pos_xl = position_from_text(xed_xl->text());
    st.pos_yl = position_from_text(xed_yl->text());
    st.pos_xr = position_from_text(xed_xr->text());
    st.pos_yr = position_from_text(xed_yr->text());
}

void Tform_seq_edit::xbt_learn_lClick()
{
    learn_into(xed_xl, xed_yl);
}

void Tform_seq_edit::xbt_learn_rClick()
{
    learn_into(xed_xr, xed_yr);
}

void Tform_seq_edit::showlefty()
{
    // Does nothing unless the form is visible and the step pages exist.
    if (!isVisible() || !m_built)
        return;
    const bool lefty = m_host->arm_lefty();
    // Switched only when the buttons show the other arm; both stay enabled
    // until the first box status.
    const bool switchToLeft = lefty && bt_learn_r[1]->isEnabled();
    const bool switchToRight = !lefty && bt_learn_l[1]->isEnabled();
    if (!switchToLeft && !switchToRight)
        return;
    for (int n = 1; n <= sequencer_joints; ++n) {
        bt_learn_l[n]->setEnabled(lefty);
        bt_learn_r[n]->setEnabled(!lefty);
    }
}
