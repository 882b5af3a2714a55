#pragma once
// How a raw parameter value is shown and typed, by its format code.
#include "link/param_state.h"

#include <QString>
#include <optional>

struct ParamFormatContext {
    const UnitState *units = nullptr;
    QString off_text = QStringLiteral("Off");   // the message table's "Off"
    QString stop_text = QStringLiteral("Stop"); // the message table's "Stop"
    int step_type = 0;                          // step parameter 0 of the step
    int32_t step_param3 = 0;                    // step parameter 3 of the step
};

// Context for a parameter of the given table and step of `s`.
ParamFormatContext param_format_context(const ParamState &s, ParamKind kind, int step,
                                        const QString &off_text = QStringLiteral("Off"),
                                        const QString &stop_text = QStringLiteral("Stop"));

// Typed text to a raw value; nullopt when the conversion fails (zero
// nominal or unit factor, a number too large), which stores the minimum.
std::optional<int32_t> param_text_to_raw(ParamKind kind, int code, const QString &text,
                                         const ParamFormatContext &ctx);

// Raw value to the text a page shows; nullopt leaves the control's text as
// it is.
std::optional<QString> param_raw_to_text(ParamKind kind, int code, const Param_t &p,
                                         const ParamFormatContext &ctx);

// The unit label beside a parameter; nullopt leaves the label as it is.
std::optional<QString> param_unit_label(ParamKind kind, int code, const Param_t &p,
                                        const ParamFormatContext &ctx);

// Above max becomes max, then below min becomes min (min wins).
int32_t limit_param_value(int64_t value, const Param_t &p);

// A typed text parameter, padded with blanks or cut to its field.
QString param_text_field(ParamKind kind, const QString &typed);
