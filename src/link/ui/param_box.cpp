/*
 * Builds one parameter's group box and its controls from a design. Each control is named by a
 * prefix and the parameter's address, so step clones differ only in the step. Address designs get
 * a row of edits and stop there. Other designs place the combo or edit, the step buttons and the
 * unit label left to right on a running x, with the jog wheel on a row of its own.
 */
#include "link/ui/param_box.h"

#include "link/step_layout.h"
#include "link/ui/jog_wheel.h"
#include "link/ui/param_step_button.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Geometry inside a 282 x 77 box: the value row, then the jog wheel. A box
// without a wheel ends below its value row.
constexpr int ROW_Y = 22, ROW_H = 22, LEFT = 10, WHEEL_Y = 50, WHEEL_H = 18;
// 22 + 22 + 8 = 52 pixels: the value row plus a margin below it.
constexpr int ROW_ONLY_HEIGHT = ROW_Y + ROW_H + 8;
constexpr int INNER_W = PARAM_BOX_WIDTH - 2 * LEFT;

template <typename W> W *named(W *w, const char *prefix, const ParamAddress &a)
{
    w->setObjectName(param_control_name(prefix, a.kind, a.step, a.number));
    return w;
}

QLineEdit *make_edit(QWidget *box, const ParamAddress &a, QRect r)
{
    auto *ed = named(new QLineEdit(box), "ed", a);
    ed->setGeometry(r);
    ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return ed;
}

} // namespace

ParamBox make_param_box(QWidget *page, const ParamBoxDesign &d, int step, QPoint pos, ParamBox more[3])
{
    ParamBox c;
    // Only step parameters keep the step; other kinds get 0, so their control names ignore the
    // step argument.
    c.address = {d.kind, d.kind == ParamKind::step ? step : 0, d.number};
    const ParamAddress &a = c.address;
    c.gb = named(new QGroupBox(d.caption, page), "gb", a);
    const bool wheel = d.address_edits == 0 && (d.controls & PC_JOG);
    c.gb->setGeometry(pos.x(), pos.y(), PARAM_BOX_WIDTH, wheel ? PARAM_BOX_HEIGHT : ROW_ONLY_HEIGHT);

    if (d.address_edits > 0) {
        // One edit per address byte, each named by its own number.
        constexpr int w = 52;
        c.ed = make_edit(c.gb, a, QRect(LEFT, ROW_Y, w, ROW_H));
        // Without more, only the first edit is made. Edit i stands at x = 10 + 58·i, so four edits
        // start at 10, 68, 126 and 184.
        for (int i = 1; i < d.address_edits && more; ++i) {
            ParamBox &m = more[i - 1];
            m.address = {a.kind, 0, a.number + i};
            m.ed = make_edit(c.gb, m.address, QRect(LEFT + i * (w + 6), ROW_Y, w, ROW_H));
        }
        // Address designs return here, so their other control flags make nothing.
        return c;
    }
    int x = LEFT;
    if (d.controls & PC_COMBO) {
        const int w = (d.controls & PC_UPDOWN) ? 170 : INNER_W;
        c.cb = named(new QComboBox(c.gb), "cb", a);
        c.cb->setGeometry(x, ROW_Y, w, ROW_H);
        c.cb->addItems(d.items);
        c.combo_full = c.combo_shown = d.items;
        x += w + 6;
    } else if (d.controls & PC_EDIT) {
        const int w = (d.controls & (PC_UPDOWN | PC_LABEL)) ? 120 : INNER_W;
        c.ed = make_edit(c.gb, a, QRect(x, ROW_Y, w, ROW_H));
        x += w + 6;
    }
    if (d.controls & PC_UPDOWN) {
        c.bd = named(new ParamStepButton(c.gb), "bd", a);
        c.bd->setGeometry(x, ROW_Y, ROW_H, ROW_H);
        c.bu = named(new ParamStepButton(c.gb), "bu", a);
        c.bu->setGeometry(x + ROW_H + 2, ROW_Y, ROW_H, ROW_H);
        for (ParamStepButton *b : {c.bd, c.bu})
            b->setFocusPolicy(Qt::NoFocus);
        // x moves past both 22-pixel buttons, their 2-pixel gap and 6 pixels of space: 2·22 + 8 =
        // 52.
        x += 2 * ROW_H + 8;
    }
    if (d.controls & PC_LABEL) {
        c.lu = named(new QLabel(c.gb), "lu", a);
        // The label fills whatever is left, up to the right margin.
        c.lu->setGeometry(x, ROW_Y, PARAM_BOX_WIDTH - LEFT - x, ROW_H);
    }
    if (d.controls & PC_JOG) {
        c.jw = named(new JogWheel(c.gb), "jw", a);
        c.jw->setGeometry(LEFT, WHEEL_Y, INNER_W, WHEEL_H);
        c.jw->setFocusPolicy(Qt::ClickFocus);
    }
    return c;
}

void mark_typed(QLineEdit *ed, bool typed)
{
    if (ed->font().bold() == typed)
        return;
    QFont f = ed->font();
    f.setBold(typed);
    ed->setFont(f);
}
