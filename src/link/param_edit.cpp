/*
 * Maps a control's name to a parameter and writes edited values into ParamState. param_address
 * decodes the table letter and hex fields from the name. apply_param_edit converts typed text
 * through the parameter's format code, while apply_param_value stores raw values directly. Both
 * set write_back_due, both set refresh_required except for basic edits in apply_param_edit, and
 * both do nothing while a refresh runs.
 */
#include "link/param_edit.h"

#include "link/param_format.h"
#include "link/param_reports.h"

namespace {

bool hex2(const QString &name, int at, int &out)
{
    bool ok = false;
    out = name.mid(at, 2).toInt(&ok, 16);
    // The size check rejects a name cut short after one digit, such as "ed_sp_023", which toInt
    // alone would accept.
    return ok && name.mid(at, 2).size() == 2;
}

} // namespace

std::optional<ParamAddress> param_address(const QString &name)
{
    if (name.size() < 8)
        return std::nullopt;
    ParamAddress a;
    switch (name[3].unicode()) {
    case 'p':
        a.kind = ParamKind::program;
        break;
    case 's':
        a.kind = ParamKind::step;
        break;
    case 'c':
        a.kind = ParamKind::calib;
        break;
    case 'b':
        a.kind = ParamKind::basic;
        break;
    default:
        return std::nullopt;
    }
    if (a.kind == ParamKind::step) {
        // Step names need ten characters; a step at or beyond STEP_COUNT is refused here, while
        // the number's range is checked when the edit is applied.
        if (!hex2(name, 6, a.step) || !hex2(name, 8, a.number) || a.step >= STEP_COUNT)
            return std::nullopt;
    } else if (!hex2(name, 6, a.number)) {
        return std::nullopt;
    }
    return a;
}

void apply_param_edit(ParamState &s, int act_edit_program, const ParamAddress &a, const QString &text,
                      const QString &off_text, const QString &stop_text)
{
    if (s.refresh_running)
        return;
    ParamTable *table = s.table(a.kind, a.step);
    if (!table || a.number < 0 || a.number >= PARAM_COUNT)
        return;
    Param_t &p = (*table)[size_t(a.number)];
    const int code = param_format_code(a.kind, a.number);
    // Format codes from 200 on mark text parameters; a text edit in a step table stores nothing
    // and only marks a refresh.
    if (code < 200) {
        const ParamFormatContext ctx = param_format_context(s, a.kind, a.step, off_text, stop_text);
        const std::optional<int32_t> raw = param_text_to_raw(a.kind, code, text, ctx);
        // Text that does not convert falls back to the parameter's minimum, then passes through
        // limit_param_value like a converted value.
        p.Value = limit_param_value(raw ? *raw : p.min, p);
        s.write_back_due = true;
    } else if (a.kind != ParamKind::step) {
        p.text = param_text_field(a.kind, text);
        s.write_back_due = true;
        // Renaming through parameter 0xF0 of the edited program also updates the program list
        // shown in the window.
        if (a.kind == ParamKind::program && a.number == 0xF0 && act_edit_program >= 0 &&
            act_edit_program < MAX_PROGRAM_NAMES) {
            s.program_names[size_t(act_edit_program)] = p.text;
            s.window->program_name_changed(act_edit_program);
        }
    }
    if (a.kind != ParamKind::basic)
        s.refresh_required = true;
}

void apply_param_value(ParamState &s, const ParamAddress &a, int32_t value)
{
    if (s.refresh_running)
        return;
    ParamTable *table = s.table(a.kind, a.step);
    if (!table || a.number < 0 || a.number >= PARAM_COUNT)
        return;
    (*table)[size_t(a.number)].Value = value;
    s.write_back_due = true;
    s.refresh_required = true;
}
