#include "app/access_rules.h"

#include "common/str_convert.h"

#include <array>

namespace {

// The PIN's alphabet and position pairs: this program's own, kept here and
// nowhere else. Each pair picks two of the twelve serial characters; the
// twelve positions are used once each.
constexpr char kPinAlphabet[] = "7K3QX9MPA2WD5HTR";
constexpr std::array<int, 6> kPinA = {3, 7, 1, 10, 5, 12};
constexpr std::array<int, 6> kPinB = {9, 2, 11, 4, 8, 6};
constexpr int kSerialLength = 12;

bool matches(const QString &text, const QString &code)
{
    return !code.isEmpty() && text == code;
}

// Value of a serial character: upper-case hexadecimal digits only, every
// other character (lower-case letters too) counts as 0.
int pinDigit(QChar c)
{
    if (c >= u'a' && c <= u'f')
        return 0;
    return std::max(0, hexDigit(c));
}

} // namespace

AccessDecision check_password(const AccessInputs &in)
{
    const QString &t = in.text;
    AccessDecision d;
    // 1-2. The user's password (an empty password matches the empty text).
    d.supervisor = t == in.param_password ? 1 : 0;
    // 3-5. The extended-view code, then the service code where allowed.
    if (matches(t, in.codes.extended))
        d.supervisor = 2;
    const bool service = in.allow_7416 == 1 && matches(t, in.codes.service);
    if (service) {
        d.supervisor = 3;
        d.debug_button_visible = true;
        d.show_debug_window = in.under_debugger;
        d.time_debug_visible = in.under_debugger;
    }
    // 6-7. Pages and settings, before the PIN.
    d.param_pages_enabled = !(d.supervisor == 0 && in.enable_param_password > 0);
    d.settings_enabled = !((d.supervisor == 0 && in.enable_set_password > 0) || in.controller_pages_shown ||
                           in.params_loading);
    // 8. The PIN of the connected sensor.
    if (!in.serial.trimmed().isEmpty() && t == generate_pin(in.serial))
        d.supervisor = 3;
    // 9-11. Calibration and service items.
    d.calibration_tab_visible = d.supervisor >= 2 && in.controller_pages_shown;
    d.calibration_pages_enabled = d.supervisor == 3;
    d.master_language_menu_visible = d.supervisor == 3 && matches(t, in.codes.service);
    d.counter_clear_visible = d.master_language_menu_visible;
    return d;
}

QString generate_pin(const QString &serial)
{
    QString s = serial;
    while (s.endsWith(u' '))
        s.chop(1);
    if (s.size() < kSerialLength)
        s = QString(kSerialLength - s.size(), u'0') + s;

    std::array<int, kSerialLength + 1> value{}; // 1-based
    int sum = 0;
    for (int i = 1; i <= kSerialLength; ++i) {
        value[i] = pinDigit(s[i - 1]);
        sum += value[i];
    }
    QString pin;
    for (size_t k = 0; k < kPinA.size(); ++k)
        pin += QLatin1Char(kPinAlphabet[(value[kPinA[k]] + value[kPinB[k]] + sum) % 16]);
    return pin;
}
