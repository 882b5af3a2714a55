// Filling the parameter pages from the tables. Every control is touched
// only where its content differs, so a refresh repaints what changed.
#include "common/scope_guard.h"
#include "link/param_refresh.h"
#include "link/ui/jog_wheel.h"
#include "link/ui/param_pages.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

void set_text(QLabel *l, const QString &text)
{
    if (l && l->text() != text)
        l->setText(text);
}

void set_visible(QWidget *w, bool visible)
{
    if (w && w->isHidden() == visible)
        w->setVisible(visible);
}

QStringList items_of(const QComboBox *cb)
{
    QStringList out;
    out.reserve(cb->count());
    for (int i = 0; i < cb->count(); ++i)
        out << cb->itemText(i);
    return out;
}

// The combo box shows the first `kept` of its full items and selects
// `index` when there is one; an unchanged list keeps its selection.
void set_combo(ParamBox &c, const QStringList &full, int kept, std::optional<int> index)
{
    QComboBox *cb = c.cb;
    const QStringList wanted = full.mid(0, kept);
    if (c.combo_shown != wanted || cb->count() != wanted.size()) {
        const int selected = cb->currentIndex();
        cb->clear();
        cb->addItems(wanted);
        cb->setCurrentIndex(selected < wanted.size() ? selected : -1);
        c.combo_shown = wanted;
    }
    if (index && cb->currentIndex() != *index)
        cb->setCurrentIndex(*index);
}

} // namespace

void ParamPages::refresh_values()
{
    if (s.refresh_running)
        return;
    s.refresh_running = true;
    const ScopeGuard done([this] { s.refresh_running = false; });
    // The list the user has open, if any: its popup belongs to its combo box.
    QWidget *popup = QApplication::activePopupWidget();
    open_list = popup ? qobject_cast<QComboBox *>(popup->parentWidget()) : nullptr;
    left_to_user = false;

    correct_step_values(s, link.num_of_steps);
    window.show_angle_views(angle_views_available(s.calib_params, window.loaded_curve_has_angle()));
    // The sensor kind first: a change selects the unit anew, and the range
    // caption is written in that unit.
    if (s.units.update_unit_type())
        window.sensor_kind_changed();
    refresh_sensor_captions();
    const int steps = refreshed_steps(link.num_of_steps);
    for (int n = 0; n < PARAM_COUNT; ++n) {
        refresh_program(n);
        for (int k = 0; k < steps; ++k)
            refresh_step(k, n);
        refresh_calib(n);
        refresh_basic(n);
    }
    refresh_step_tabs();
    // What the user holds is filled once it is let go.
    if (left_to_user)
        s.refresh_required = true;
}

void ParamPages::refresh_sensor_captions()
{
    if (s.generator.timer2_enabled) {
        const SensorCaptions c = sensor_captions(s);
        set_text(xlb_sensor_type, c.sensor_type);
        set_text(xlb_torque_range, c.torque_range);
        return;
    }
    for (QLabel *l : {xlb_sensor_type, xlb_serial, xlb_ctr_serial, xlb_torque_range})
        set_text(l, QString());
}

// Label, edit, combo box and jog wheel of one parameter. Combo boxes get
// their full items back before the maximum trims them, so a refresh that
// comes before the limits are known empties none for good. An edit being
// typed in (text not applied yet) and the open list are the user's: they
// are left as they are, and filled by a refresh after the user is done.
void ParamPages::refresh_controls(ParamBox &c, const QStringList *clone_items)
{
    const ParamAddress &a = c.address;
    const ParamView v = param_view(s, a.kind, a.step, a.number, page_texts(messages));
    if (c.lu && v.label)
        set_text(c.lu, *v.label);
    const bool typing = c.ed && c.ed->isModified();
    const bool choosing = c.cb && c.cb == open_list;
    left_to_user = left_to_user || typing || choosing;
    if (c.ed && !typing)
        show_edit_text(c.ed, v);
    if (c.cb && !choosing) {
        // A language file may have replaced the items since the last refresh.
        if (!clone_items && items_of(c.cb) != c.combo_shown)
            c.combo_full = items_of(c.cb);
        const QStringList &full = clone_items ? *clone_items : c.combo_full;
        const Param_t &p = (*s.table(a.kind, a.step))[size_t(a.number)];
        const int kept = combo_items_kept(a.kind, int(full.size()), p.max);
        set_combo(c, full, kept, combo_selection(p, kept));
    }
    if (c.jw) {
        c.jw->setMinimum(v.min);
        c.jw->setMaximum(v.max);
        c.jw->setValue(v.value);
    }
}

// The parameter's text, in normal weight: nothing typed waits any more.
void ParamPages::show_edit_text(QLineEdit *ed, const ParamView &v)
{
    if (v.text && ed->text() != *v.text)
        ed->setText(*v.text);
    mark_typed(ed, false);
}

void ParamPages::refresh_program(int n)
{
    ParamBox &c = program[size_t(n)];
    if (!c.gb)
        return;
    set_visible(c.gb, s.program_params[size_t(n)].implemented);
    refresh_controls(c, nullptr);
}

void ParamPages::refresh_step(int k, int n)
{
    ParamBox &c = step[size_t(k)][size_t(n)];
    if (!c.gb)
        return;
    const int type = s.step_params[size_t(k)][0].Value;
    const StepBoxView v = step_box_view(type, n, gb_headers);
    if (c.gb->title() != v.caption)
        c.gb->setTitle(v.caption);
    if (v.placed && c.gb->pos() != QPoint(v.position.left, v.position.top))
        c.gb->move(v.position.left, v.position.top);
    set_visible(c.gb, v.visible);
    refresh_controls(c, k > 0 ? &step[0][size_t(n)].combo_full : nullptr);
    if (n == 0)
        refresh_step_tab_order(k, type);
}

// The shown boxes of a step tab take the tab order of their slots; the
// chain is rebuilt only when the step's type changed.
void ParamPages::refresh_step_tab_order(int k, int type)
{
    if (ordered_type[size_t(k)] == type || type < 0 || type >= STEP_TYPES)
        return;
    ordered_type[size_t(k)] = type;
    std::vector<std::pair<int, QWidget *>> order;
    for (int n = 0; n < PARAM_COUNT; ++n) {
        const ParamBox &c = step[size_t(k)][size_t(n)];
        QWidget *first = c.cb ? static_cast<QWidget *>(c.cb) : c.ed;
        if (c.gb && first && step_param_visible[type][n] > 0)
            order.emplace_back(step_tab_index()[type][n], first);
    }
    std::sort(order.begin(), order.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void ParamPages::refresh_calib(int n)
{
    ParamBox &c = calib[size_t(n)];
    if (c.gb)
        refresh_controls(c, nullptr);
}

void ParamPages::refresh_basic(int n)
{
    ParamBox &c = basic[size_t(n)];
    if (c.exists())
        refresh_controls(c, nullptr);
}

void ParamPages::refresh_step_tabs()
{
    for (int j = 1; j < STEP_COUNT; ++j) {
        const int at = pg_sp_00->indexOf(s_tab_set[size_t(j)]);
        const bool visible = step_tab_visible(s, j);
        if (at >= 0 && pg_sp_00->isTabVisible(at) != visible)
            pg_sp_00->setTabVisible(at, visible);
    }
}
