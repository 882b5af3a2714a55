#include "link/param_state.h"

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
    return const_cast<ParamState *>(this)->table(kind, step);
}

ParamTable *ParamState::table(ParamKind kind, int step)
{
    switch (kind) {
    case ParamKind::program:
        return &program_params;
    case ParamKind::step:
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
