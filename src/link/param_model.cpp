/*
 * Keeps one 256-entry format-code array per parameter table, each built at static initialisation
 * from a short list of number-and-code pairs, and looks a code up by table kind and number. It
 * also resets a parameter table before a load and derives the sensor nominal from calibration
 * parameters 5 and 6. The arrays are never changed after they are built, and every lookup is
 * checked against PARAM_COUNT.
 */
#include "link/param_model.h"

#include "common/str_convert.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using Table = std::array<int, PARAM_COUNT>;

// Any number not listed keeps code 0 from the value-initialised Table{}, and a later pair for the
// same number overwrites an earlier one. Numbers are not range-checked here, so each one given
// must be below PARAM_COUNT.
Table makeTable(std::initializer_list<std::pair<int, int>> entries)
{
    Table t{};
    for (const auto &[number, code] : entries)
        t[size_t(number)] = code;
    return t;
}

} // namespace

const Table program_params_type =
    makeTable({{0x00, 10}, {0x01, 2}, {0x02, 2}, {0x03, 7}, {0x04, 1}, {0x05, 9}, {0x08, 13}, {0xF0, 200}});

const Table step_params_type = makeTable({{0x01, 9},
                                          {0x03, 1},
                                          {0x04, 1},
                                          {0x05, 11},
                                          {0x06, 1},
                                          {0x07, 7},
                                          {0x08, 7},
                                          {0x0A, 2},
                                          {0x0B, 2},
                                          {0x0E, 7},
                                          {0x0F, 7},
                                          {0x14, 12},
                                          {0x15, 1},
                                          {0x16, 1},
                                          {0x17, 1}});

const Table calib_params_type = makeTable({{0x04, 4},
                                           {0x06, 3},
                                           {0x0B, 5},
                                           {0x0C, 6},
                                           {0x13, 1},
                                           {0x14, 9},
                                           {0x15, 9},
                                           {0x1E, 14},
                                           {0x1F, 7},
                                           {0x20, 14},
                                           {0x21, 14},
                                           {0xF0, 200},
                                           {0xF1, 200}});

// With an empty list, every basic parameter has format code 0.
const Table basic_params_type = makeTable({});

int param_format_code(ParamKind kind, int number)
{
    // An out-of-range number, negative ones included, gives code 0 instead of indexing past the
    // arrays. The final return covers a kind value outside the four enumerators.
    if (number < 0 || number >= PARAM_COUNT)
        return 0;
    switch (kind) {
    case ParamKind::program:
        return program_params_type[size_t(number)];
    case ParamKind::step:
        return step_params_type[size_t(number)];
    case ParamKind::calib:
        return calib_params_type[size_t(number)];
    case ParamKind::basic:
        return basic_params_type[size_t(number)];
    }
    return 0;
}

void reset_param_table(ParamTable &table, int32_t max)
{
    for (Param_t &p : table) {
        p.Value = 0;
        p.original_value = 0;
        p.implemented = false;
        p.min = 0;
        p.max = max;
    }
}

bool nominal_known(const ParamTable &calib)
{
    return calib[5].implemented && calib[6].implemented;
}

double nominal_value(const ParamTable &calib)
{
    // Both parts are needed. With parameter 5 at 25 and parameter 6 at 130, the text is "25E2" and
    // the result is 2500.
    if (!nominal_known(calib))
        return 0;
    // Read as "<mantissa>E<exponent>" so the value is the decimal number the
    // controller means, not a product with its own rounding.
    // The exponent is the controller's 32-bit value less 128, taken wide:
    // any value it sends is a number, one out of range reads as 0 below.
    const QString text =
        QString::number(calib[5].Value) + u'E' + QString::number(qint64(calib[6].Value) - 128);
    const double n = str2float(text);
    // An infinite or NaN result from the conversion is reported as 0, the same as an unknown
    // nominal.
    return std::isfinite(n) ? n : 0;
}
