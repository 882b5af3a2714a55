#pragma once
// The barcode scanner's serial port: 9600 baud 8N1, lines ended by CR. It is
// opened by the first connect that finds the scanner enabled and then stays
// open until the program ends; disconnects and later connects leave it alone.
#include "platform/com_port.h"

#include <QString>

// The scanner's line settings and receive mode.
void setup_scanner_port(TComPort &com);

// Opens the port on path with DTR and RTS raised. A port that is already
// open stays as it is, on its device. False when it could not be opened,
// with the reason in *error.
bool open_scanner_port(TComPort &com, const QString &path, QString *error = nullptr);
