#include "sequencer/scanner_port.h"

// Configures and opens the scanner's serial line. Open assigns the path only while the port is
// closed, and a failed open or line signal returns false with EComError's message.
void setup_scanner_port(TComPort &com)
{
    com.Baud = 9600;
    com.DataBits = 8;
    com.Parity = ptNONE;
    com.StopBits = sbONE;
    com.WinQSizeIn = 8192;
    com.WinQSizeOut = 8192;
    com.ReceiveMode = rmTERM;
    com.setTerminator(QStringLiteral("#13"));
}

bool open_scanner_port(TComPort &com, const QString &path, QString *error)
{
    if (!com.IsOpen())
        com.Port = path;
    try {
        com.Open();
        com.SetDTR(true);
        com.SetRTS(true);
    } catch (const EComError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}
