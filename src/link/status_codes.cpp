/*
 * Maps status and controller error codes to message texts, read through fmt.msg, and to label
 * colours.
 */
#include "link/status_codes.h"

namespace status_codes {

QString status_text(const result_formats &fmt, int code, int step_from_1)
{
    // Code 23 at step 2 gives message 623 followed by " 2".
    QString text = fmt.msg(600 + code);
    if (code >= 20)
        text += u' ' + QString::number(step_from_1);
    return text;
}

uint32_t status_colour(int code)
{
    if (code == running)
        return 0xFFFF00;
    if (code == ok)
        return 0x00FF00;
    return 0xFF0000;
}

int controller_error_message_index(int code)
{
    // Code 300 gives index 244, and code 5 gives 105.
    return code >= 256 ? code - 256 + 200 : code + 100;
}

QString controller_error_text(const result_formats &fmt, int code)
{
    const QString text = fmt.msg(controller_error_message_index(code));
    if (!text.trimmed().isEmpty())
        return text;
    return QStringLiteral("Controller error ") + QString::number(code);
}

} // namespace status_codes
