/*
 * Maps the transmitter panel's text to the indicator state by exact comparison; unrecognised text
 * yields Unchanged.
 */
#include "app/status_panels.h"

TransmitIndicator transmitIndicator(const QString &panelText)
{
    if (panelText == QLatin1String(" "))
        return TransmitIndicator::Poll;
    if (panelText == QLatin1String(">"))
        return TransmitIndicator::Command;
    if (panelText.isEmpty())
        return TransmitIndicator::Idle;
    if (panelText == QLatin1String("E"))
        return TransmitIndicator::Timeout;
    // Any other text, such as "X", leaves the colour as it is.
    return TransmitIndicator::Unchanged;
}
