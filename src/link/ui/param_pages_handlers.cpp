// What the user does on the parameter pages: typing into an edit (bold
// until applied, applied on Enter or when leaving it after typing),
// choosing a combo item, turning a jog wheel, the up and down buttons.
// Only the user's own actions reach these handlers; a refresh filling the
// controls raises none of their signals.
#include "link/param_refresh.h"
#include "link/param_stepping.h"
#include "link/ui/jog_wheel.h"
#include "link/ui/param_pages.h"
#include "link/ui/param_step_button.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

void ParamPages::connect_handlers(ParamBox &c)
{
    const ParamAddress a = c.address;
    if (QLineEdit *ed = c.ed) {
        connect(ed, &QLineEdit::textEdited, this, [ed] {
            if (!ed->font().bold()) {
                QFont f = ed->font();
                f.setBold(true);
                ed->setFont(f);
            }
        });
        connect(ed, &QLineEdit::returnPressed, this, [this, a] { edit_done(*controls(a)); });
        connect(ed, &QLineEdit::editingFinished, this, [this, a, ed] {
            if (ed->isModified())
                edit_done(*controls(a));
        });
    }
    if (c.cb)
        connect(c.cb, &QComboBox::activated, this, [this, a](int index) { apply_param_value(s, a, index); });
    if (c.jw)
        connect(c.jw, &JogWheel::valueChanged, this,
                [this, a](double v) { apply_param_value(s, a, int32_t(std::nearbyint(v))); });
    if (c.bu)
        connect(c.bu, &ParamStepButton::step, this, [this, a] { step_param(s, a, true); });
    if (c.bd)
        connect(c.bd, &ParamStepButton::step, this, [this, a] { step_param(s, a, false); });
}

void ParamPages::edit_done(ParamBox &c)
{
    const PageTexts texts = page_texts(messages);
    apply_param_edit(s, link.act_edit_program, c.address, c.ed->text(), texts.off, texts.stop);
    c.ed->setModified(false);
}
