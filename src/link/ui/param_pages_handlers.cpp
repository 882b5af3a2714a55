// What the user does on the parameter pages: typing into an edit (bold
// until applied, applied on Enter or when leaving it after typing, taken
// back by Escape), choosing a combo item, turning a jog wheel, the up and
// down buttons.
// Only the user's own actions reach these handlers; a refresh filling the
// controls raises none of their signals.
#include "link/param_refresh.h"
#include "link/param_stepping.h"
#include "link/ui/jog_wheel.h"
#include "link/ui/param_pages.h"
#include "link/ui/param_step_button.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

void ParamPages::connect_handlers(ParamBox &c)
{
    const ParamAddress a = c.address;
    if (QLineEdit *ed = c.ed) {
        connect(ed, &QLineEdit::textEdited, this, [ed] { mark_typed(ed, true); });
        connect(ed, &QLineEdit::returnPressed, this, [this, a] { edit_done(*controls(a)); });
        // Leaving the edit is seen by the event filter, and a line edit
        // leaves Escape to its window; here it takes the typing back.
        edit_address.insert(ed, a);
        ed->installEventFilter(this);
    }
    if (c.cb)
        connect(c.cb, &QComboBox::activated, this, [this, a](int index) { apply_param_value(s, a, index); });
    if (c.jw)
        connect(c.jw, &JogWheel::valueChanged, this,
                [this, a](double v) { apply_param_value(s, a, int32_t(std::nearbyint(v))); });
    // The step buttons take no focus (holding one must not move it), so a
    // click on one would not leave the edit being typed in: it is applied
    // first, as a click on any other control applies it.
    if (c.bu)
        connect(c.bu, &ParamStepButton::step, this, [this, a] {
            apply_focused_edit();
            step_param(s, a, true);
        });
    if (c.bd)
        connect(c.bd, &ParamStepButton::step, this, [this, a] {
            apply_focused_edit();
            step_param(s, a, false);
        });
}

void ParamPages::edit_done(ParamBox &c)
{
    const PageTexts texts = page_texts(messages);
    apply_param_edit(s, link.act_edit_program, c.address, c.ed->text(), texts.off, texts.stop);
    c.ed->setModified(false);
}

void ParamPages::apply_focused_edit()
{
    const auto it = edit_address.constFind(QApplication::focusWidget());
    if (it == edit_address.cend())
        return;
    ParamBox &c = *controls(*it);
    if (c.ed->isModified())
        edit_done(c);
}

void ParamPages::edit_cancelled(ParamBox &c)
{
    // The box shows the parameter's value again, as the refresh writes it,
    // and is no longer modified: leaving it now sends nothing.
    const ParamAddress &a = c.address;
    show_edit_text(c.ed, param_view(s, a.kind, a.step, a.number, page_texts(messages)));
    c.ed->setModified(false);
}

// Escape in a parameter edit, and the edit left with its text typed.
// Leaving it for another control applies the text; the window losing the
// activation (a notice, a dialog, another program) or a menu opening over it
// does not: the text stays typed, and is applied when the user, back again,
// leaves it for another control. The focus change itself is watched, not
// the line edit's editingFinished: that is sent once per change of the
// text, so after it was passed over on the way out to another window it
// would not come again when the user leaves the edit later.
bool ParamPages::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
        const auto it = edit_address.constFind(watched);
        if (it != edit_address.cend() && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            ParamBox &c = *controls(*it);
            if (c.ed->isModified())
                edit_done(c);
        }
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        const auto it = edit_address.constFind(watched);
        if (it != edit_address.cend()) {
            edit_cancelled(*controls(*it));
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}
