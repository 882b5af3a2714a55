// A parameter file (.sdp) as a load reads it: every program section, its
// steps, the basic and calibration keys turned into the commands the load
// sends, with every parameter listed by the controller.
#include "fuzz_link.h"
#include "link/param_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz_file(QStringLiteral("fuzz.sdp"), data, size);
    if (path.isEmpty())
        return 0;
    static ParamState *s = nullptr;
    if (!s) {
        s = new ParamState;
        for (ParamTable *t : {&s->program_params, &s->calib_params, &s->basic_params})
            for (Param_t &p : *t)
                p.implemented = true;
        for (ParamTable &t : s->step_params)
            for (Param_t &p : t)
                p.implemented = true;
    }
    ParamFileContent file;
    if (!file.load(path))
        return 0;
    basic_bulk_command(file, s->basic_params);
    calib_commands(file, s->calib_params);
    for (int p : file.program_sections()) {
        program_bulk_command(file, p, p, s->program_params);
        for (int step = 0; step < STEP_COUNT; ++step)
            step_bulk_command(file, p, p, step, s->step_params[size_t(step)]);
    }
    return 0;
}
