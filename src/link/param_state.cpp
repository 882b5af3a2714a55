/*
 * Holds the controller's parameter tables and routes the link's PG, CG and BG answers into them
 * through parse functions that get this whole state. The constructor points ports, window, pages
 * and access at the unwired placeholder until the wiring replaces them. table() maps a kind and a
 * step to one table.
 */
#include "link/param_state.h"

#include "app/unwired.h"
#include "link/param_answers.h"

ParamState::ParamState() : ports(&unwired()), window(&unwired()), pages(&unwired()), access(&unwired())
{
    // units.calib points at this object's own calibration table, so a copy would keep pointing at
    // the original's; the copy operations are deleted.
    units.calib = &calib_params;
}

void ParamState::param_answer(const QByteArray &frame, int act_edit_program)
{
    parse_param_cmd(*this, act_edit_program, frame);
}

void ParamState::calib_param_answer(const QByteArray &frame)
{
    parse_calib_param_cmd(*this, frame);
}

void ParamState::basic_param_answer(const QByteArray &frame)
{
    parse_basic_param_cmd(*this, frame);
}

void ParamState::reset_tables()
{
    reset_param_table(program_params, -1);
    for (ParamTable &t : step_params)
        reset_param_table(t, -1);
    reset_param_table(calib_params, 0xFFFF);
    reset_param_table(basic_params, 0xFFFF);
}

const ParamTable *ParamState::table(ParamKind kind, int step) const
{
    // The const overload shares the non-const switch; nothing is changed through the cast.
    return const_cast<ParamState *>(this)->table(kind, step);
}

ParamTable *ParamState::table(ParamKind kind, int step)
{
    switch (kind) {
    case ParamKind::program:
        return &program_params;
    case ParamKind::step:
        // A step outside 0..STEP_COUNT-1 gives null, which step_param checks for; for the other
        // kinds step is ignored.
        return step >= 0 && step < STEP_COUNT ? &step_params[size_t(step)] : nullptr;
    case ParamKind::calib:
        return &calib_params;
    case ParamKind::basic:
        return &basic_params;
    }
    return nullptr;
}

QString program_selector_text(int p, const QString &name)
{
    return QString::number(p + 1) + QStringLiteral(": ") + name;
}
