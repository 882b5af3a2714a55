#pragma once
// The barcode/QR scanner: its port, opened by the connect, and the scans
// that arrive through the scan drop file.
#include <QString>

class Scanner {
public:
    virtual ~Scanner() = default;

    // Opens the scanner's port (a device path) once; true when it is open.
    // A disconnect never closes it.
    virtual bool open_scanner(const QString &port) = 0;
    // The first line of the scan drop file "sp_scan.str", as a scan.
    virtual void scan_line(const QString &line) = 0;
};
