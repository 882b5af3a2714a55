#pragma once
// The barcode/QR scanner: its port, opened by the connect, the scans that
// arrive through the scan drop file, and what the last scans left behind
// for the sequencer and the results export.
#include <QString>

class Scanner {
public:
    virtual ~Scanner() = default;

    // Opens the scanner's port (a device path) once; true when it is open.
    // A disconnect never closes it.
    virtual bool open_scanner(const QString &port) = 0;
    // The first line of the scan drop file "sp_scan.str", as a scan.
    virtual void scan_line(const QString &line) = 0;

    // QR field k (1..20) of the last parsed scan, masked; empty outside
    // 1..20 and for fields above the layout's count. The sequencer takes
    // quantities and identifiers from here.
    virtual QString barcode(int k) const = 0;
    // The last scan that chose an existing parameter file; empty until one
    // did. The results export names its template and workbook after it.
    virtual QString scan_code() const = 0;
};
